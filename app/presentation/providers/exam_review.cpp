#include "presentation/providers/exam_review.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "data/repositories/reply_texts.h"
#include "domain/repositories/exam_repository.h"
#include "presentation/providers/exam_context.h"
#include "presentation/providers/exam_texts.h"

#include <exception>

namespace velora {

ExamReview::ExamReview(ExamContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

QCoro::Task<void> ExamReview::load(ExamSubmissionModel submission) {
    const int load = ++m_loadCount;
    // Another submission's questions must never show under this one's score.
    if (!m_submission || m_submission->examSubmissionId != submission.examSubmissionId) {
        m_questions = {};
        m_attempts = {};
    }
    m_errorMessage.reset();
    m_reviewLoad.begin();
    m_submission = submission;
    Q_EMIT changed();
    std::optional<QString> failure;
    try {
        const QString userId = m_context.requireUserId();
        QCoro::Task<QList<ExamQuestionModel>> questionsTask =
            m_context.repository().getExamQuestions(submission.examId);
        QCoro::Task<QList<ExamAttemptModel>> attemptsTask =
            m_context.repository().getExamAttempts(userId);
        // Both are awaited to their end before a failure is raised.
        std::exception_ptr raised;
        QList<ExamQuestionModel> questions;
        QList<ExamAttemptModel> attempts;
        try {
            questions = co_await std::move(questionsTask);
        } catch (...) {
            raised = std::current_exception();
        }
        try {
            attempts = co_await std::move(attemptsTask);
        } catch (...) {
            if (!raised) {
                raised = std::current_exception();
            }
        }
        if (load != m_loadCount) {
            m_reviewLoad.abandon(); // a newer review load owns the review state
            Q_EMIT changed();
            co_return;
        }
        if (raised) {
            std::rethrow_exception(raised);
        }
        QList<ExamAttemptModel> own;
        for (const ExamAttemptModel& attempt : attempts) {
            if (attempt.examSubmissionId == submission.examSubmissionId) {
                own.append(attempt);
            }
        }
        m_questions = questions;
        m_attempts = own;
    } catch (const std::exception& error) {
        failure = ExamTexts::kHistoryFailedText + ReplyTexts::failureSentence(error);
        qCInfo(lcExams).noquote() << QStringLiteral("❌ Error: ") + *failure + QStringLiteral(" (") +
                                         textFormOf(error) + QLatin1Char(')');
    }
    m_errorMessage = failure;
    if (failure) {
        m_reviewLoad.fail(*failure);
    } else {
        m_reviewLoad.succeed();
    }
    Q_EMIT changed();
}

void ExamReview::reset() {
    m_submission.reset();
    m_errorMessage.reset();
    m_questions = {};
    m_attempts = {};
    m_reviewLoad.reset();
}

} // namespace velora
