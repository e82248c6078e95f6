#pragma once

#include "data/models/exam_attempt_model.h"
#include "data/models/exam_question_model.h"
#include "data/models/exam_submission_model.h"
#include "presentation/providers/load_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>

namespace velora {

class ExamContext;

// The review of a past try: its exam's questions and its own attempts.
class ExamReview : public QObject {
    Q_OBJECT
public:
    explicit ExamReview(ExamContext& context, QObject* parent = nullptr);

    const LoadState& reviewLoad() const { return m_reviewLoad; }
    // Why the newest load failed; none after a successful one.
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::optional<ExamSubmissionModel>& submission() const { return m_submission; }
    const QList<ExamQuestionModel>& questions() const { return m_questions; }
    const QList<ExamAttemptModel>& attempts() const { return m_attempts; }

    // Only the newest load changes the review state.
    QCoro::Task<void> load(ExamSubmissionModel submission);
    // Forgets the review, at sign-out; does not notify.
    void reset();

Q_SIGNALS:
    void changed();

private:
    ExamContext& m_context;
    LoadState m_reviewLoad;
    std::optional<QString> m_errorMessage;
    std::optional<ExamSubmissionModel> m_submission;
    QList<ExamQuestionModel> m_questions;
    QList<ExamAttemptModel> m_attempts;
    int m_loadCount = 0;
};

} // namespace velora
