/*
 * Loads and holds the review of one past try: the exam's questions and the user's attempts,
 * narrowed to that try's submission. `load` asks the repository for both, waits for both to end,
 * then either records a failure sentence or stores the data through a `LoadJob` run. After the
 * awaits, that run tells whether the result may still touch the state. `reset` clears the review
 * and reports whether anything was held.
 */
#include "presentation/providers/exam_review.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "data/repositories/reply_texts.h"
#include "domain/repositories/exam_repository.h"
#include "presentation/providers/exam_context.h"
#include "presentation/providers/exam_texts.h"

#include <exception>

namespace velora {

namespace {

// The repository returns every attempt of the user, so only those of one submission are kept, in
// their given order; for example, attempts of submissions A, B and A, filtered by A, give the two
// A attempts.
QList<ExamAttemptModel> attemptsOf(const QList<ExamAttemptModel>& attempts,
                                   const QString& examSubmissionId) {
    QList<ExamAttemptModel> own;
    for (const ExamAttemptModel& attempt : attempts) {
        if (attempt.examSubmissionId == examSubmissionId) {
            own.append(attempt);
        }
    }
    return own;
}

// Builds the sentence shown for a failed review: the history prefix followed by the reply's
// failure sentence. It is logged together with the error's text form.
QString failureTextOf(const std::exception_ptr& raised) {
    try {
        std::rethrow_exception(raised);
    } catch (const std::exception& error) {
        const QString text = ExamTexts::kHistoryFailedText + ReplyTexts::failureSentence(error);
        qCInfo(lcExams).noquote() << QStringLiteral("❌ Error: ") + text + QStringLiteral(" (") +
                                         textFormOf(error) + QLatin1Char(')');
        return text;
    }
}

} // namespace

ExamReview::ExamReview(ExamContext& context, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context)
    , m_review(*this, &context.client()) {}

QCoro::Task<void> ExamReview::load(ExamSubmissionModel submission) {
    // Another submission's questions must never show under this one's score.
    if (!m_submission || m_submission->examSubmissionId != submission.examSubmissionId) {
        m_questions = {};
        m_attempts = {};
    }
    m_submission = submission;
    // The run is checked after the awaits: an orphaned run returns without touching any state, and
    // a stale one still completes but its data is dropped.
    LoadRun run = m_review.beginAfterChange();
    std::exception_ptr raised;
    QList<ExamQuestionModel> questions;
    QList<ExamAttemptModel> attempts;
    try {
        // If no user id can be had, this throws before either request starts, and the outer catch
        // records that failure.
        const QString userId = m_context.requireUserId();
        QCoro::Task<QList<ExamQuestionModel>> questionsTask =
            m_context.repository().getExamQuestions(submission.examId);
        QCoro::Task<QList<ExamAttemptModel>> attemptsTask =
            m_context.repository().getExamAttempts(userId);
        // Both are awaited to their end before a failure is raised.
        try {
            questions = co_await std::move(questionsTask);
        } catch (...) {
            raised = std::current_exception();
        }
        // A failure here reaches the outer catch, which keeps the questions' failure when there
        // was one, so the first failure in request order is the one shown.
        attempts = co_await std::move(attemptsTask);
    } catch (...) {
        if (!raised) {
            raised = std::current_exception();
        }
    }
    if (run.isOrphaned()) {
        co_return;
    }
    if (raised) {
        QString failure = failureTextOf(raised);
        m_review.fail(run, std::move(failure));
        co_return;
    }
    if (!run.isStale()) {
        m_questions = std::move(questions);
        // Stores only this submission's attempts, so the review never shows answers from the
        // user's other tries.
        m_attempts = attemptsOf(attempts, submission.examSubmissionId);
    }
    m_review.succeed(run);
}

bool ExamReview::reset() {
    // Computed before clearing; a finished load counts as held even when its lists came back
    // empty.
    const bool held = m_submission || !m_questions.isEmpty() || !m_attempts.isEmpty() ||
                      m_review.state().hasSucceeded() || m_review.state().hasFailed();
    m_submission.reset();
    m_questions = {};
    m_attempts = {};
    m_review.reset();
    return held;
}

} // namespace velora
