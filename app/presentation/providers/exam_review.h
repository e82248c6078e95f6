#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/exam_attempt_model.h"
#include "data/models/exam_question_model.h"
#include "data/models/exam_submission_model.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QList>
#include <optional>

namespace velora {

class ExamContext;

// The review of a past try: its exam's questions and its own attempts.
class ExamReview : public ChangeNotifier {
    Q_OBJECT
public:
    explicit ExamReview(ExamContext& context, QObject* parent = nullptr);

    const LoadState& reviewLoad() const { return m_review.state(); }
    // Why the newest load failed; none after a successful one.
    const std::optional<QString>& errorMessage() const { return m_review.error(); }
    const std::optional<ExamSubmissionModel>& submission() const { return m_submission; }
    const QList<ExamQuestionModel>& questions() const { return m_questions; }
    const QList<ExamAttemptModel>& attempts() const { return m_attempts; }

    // Only the newest load changes the review state.
    QCoro::Task<void> load(ExamSubmissionModel submission);
    // Forgets the review, at sign-out; does not notify. False when there was none.
    bool reset();

private:
    ExamContext& m_context;
    LoadJob<void> m_review;
    std::optional<ExamSubmissionModel> m_submission;
    QList<ExamQuestionModel> m_questions;
    QList<ExamAttemptModel> m_attempts;
};

} // namespace velora
