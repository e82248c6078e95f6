#pragma once

#include "data/models/exam_model.h"
#include "data/models/exam_submission_model.h"

#include <QString>
#include <QWidget>
#include <optional>

class QToolButton;

namespace velora {

// The card of a practice exam wherever exams are listed. Without a graded submission it shows
// the exam (questions, duration, package) and a start button; with one it shows the result
// (date, score, "Kompeten" or "Belum Kompeten"), a menu to delete it and, for a passed try, a
// button to its review.
class ExamCard : public QWidget {
    Q_OBJECT
public:
    // The value type of the finished form's menu.
    enum class Items { delete_ };
    static QString textOf(Items item);

    static constexpr int kWidth = 250;
    static inline const QString kStartLabel = QStringLiteral("Mulai Mengerjakan");
    static inline const QString kReviewLabel = QStringLiteral("Lihat Hasil");
    static inline const QString kDeleteLabel = QStringLiteral("Hapus Riwayat");

    explicit ExamCard(ExamModel exam, std::optional<ExamSubmissionModel> submission = std::nullopt,
                      QWidget* parent = nullptr);

    bool isFinishedForm() const;
    // The finished form's menu button; null in the unfinished form.
    QToolButton* menuButton() const { return m_menuButton; }

    // "Tanggal Pengerjaan": the try's creation time seven hours on, as "HH:mm dd/MM/yyyy".
    static QString submissionDateText(const QDateTime& createdAt);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildDetails();
    QWidget* buildButtons();
    void confirmStart();
    void openReview();
    void confirmDelete();

    ExamModel m_exam;
    std::optional<ExamSubmissionModel> m_submission;
    QToolButton* m_menuButton = nullptr;
};

} // namespace velora
