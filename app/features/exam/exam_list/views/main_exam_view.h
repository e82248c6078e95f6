#pragma once

#include "presentation/providers/exam_provider.h"

#include <QPointer>
#include <QWidget>

namespace velora {

class ListLoadView;

// The exam list page ("/exam"): exams in progress, every exam of the major and the graded
// tries, each as an exam card. It holds no data: it reloads the exam state once after its first
// frame and redraws on each of its notifications.
class MainExamView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Latihan Soal");
    static inline const QString kEmptyText = QStringLiteral("Belum ada Aktivitas");

    explicit MainExamView(QWidget* parent = nullptr);

private:
    void attach();
    // Starts the reload without waiting for it.
    void _fetchData();
    void rebuildBody();
    QWidget* buildSections(const ExamProvider& exams);
    void retryFailedLists();

    QPointer<ExamProvider> m_exams;
    ListLoadView* m_place = nullptr;
};

} // namespace velora
