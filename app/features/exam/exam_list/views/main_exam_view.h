#pragma once

#include "presentation/providers/exam_provider.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QStackedLayout;

namespace velora {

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
    // Loads that one list again, while the page is there.
    std::function<void()> retryOf(ExamProvider::ExamList list);

    QPointer<ExamProvider> m_exams;
    QStackedLayout* m_body = nullptr;
    QWidget* m_current = nullptr;
};

} // namespace velora
