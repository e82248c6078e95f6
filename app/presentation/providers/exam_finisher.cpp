/*
 * Closes an exam try on the service in a fixed order: deliver the pending answers, save the
 * closing to disk, stop the session, submit the submission, then reload the submissions. finish
 * runs this for the current try and files the outcome on the ExamTry and m_finish. finishOwed
 * replays a closing saved by an earlier run for the same user. settleBeforeQuit sets m_quitting
 * and waits for finishEnded; together with m_closing, that decides whether the saved closing stays
 * on disk.
 */
#include "presentation/providers/exam_finisher.h"

#include "core/async/signal_wait.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "data/models/exam_session_request_model.h"
#include "data/repositories/reply_texts.h"
#include "domain/repositories/exam_repository.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/exam_answer_outbox.h"
#include "presentation/providers/exam_catalogue.h"
#include "presentation/providers/exam_context.h"
#include "presentation/providers/exam_texts.h"
#include "presentation/providers/exam_try.h"

#include <QSet>
#include <exception>

namespace velora {

ExamFinisher::ExamFinisher(ExamContext& context, ExamCatalogue& catalogue, ExamTry& examTry,
                           ExamAnswerOutbox& outbox, QObject* parent)
    : ChangeNotifier(parent)
    , m_context(context)
    , m_catalogue(catalogue)
    , m_try(examTry)
    , m_outbox(outbox)
    , m_finish(*this, &context.client())
    , m_owed(*this, &context.client()) {}

QCoro::Task<void> ExamFinisher::finish() {
    if (isFinalizing() || m_try.isFinished()) {
        co_return;
    }
    // The phase is saved so that a failed finish can put it back.
    const ExamTry::TryPhase before = m_try.phase();
    m_try.setPhase(ExamTry::TryPhase::Finishing);
    LoadRun run = m_finish.begin();
    std::optional<QString> failure;
    QSet<QString> unreceived;
    try {
        if (!m_try.submission() || !m_try.session()) {
            throw AppException(ExamTexts::kNoActiveSessionText);
        }
        const ExamSubmissionModel submission = *m_try.submission();
        const ExamSessionModel session = *m_try.session();
        // Nothing is submitted while an answer the student gave can still reach the service.
        // Once the time and its grace are over the service takes no more: the try is submitted
        // with what it holds, and the answers it never got are named with the result.
        QCoro::Task<bool> delivery = m_outbox.deliver();
        const bool delivered = co_await std::move(delivery);
        // An orphaned run returns at once, touching neither the try nor m_finish.
        if (run.isOrphaned()) {
            co_return;
        }
        // Undelivered answers fail the finish only while the try still accepts answers. After
        // that, the ids are kept and handed to setFinished.
        if (!delivered) {
            if (m_try.acceptsAnswers()) {
                throw AppException(ExamTexts::kAnswersNotSentText);
            }
            unreceived = m_outbox.undeliveredQuestionIds();
            qCWarning(lcExams) << "Submitting at the time-out without" << unreceived.size()
                               << "answers the service did not receive.";
        }
        OwedExamFinish closing;
        closing.userId = m_context.requireUserId();
        closing.submissionId = submission.examSubmissionId;
        closing.submissionUuid = submission.examSubmissionUuid;
        closing.sessionUuid = session.examSessionUuid;
        closing.sessionStartedAt = session.sessionStartedAt;
        // Taken from the context's clock, so a test clock decides the closing time.
        closing.closedAt = m_context.clock().now().toUTC();
        // Should the window go before the service answers, the next start closes the try.
        closing.save();
        // Set only after save, so m_closing means a closing is both on disk and under way.
        m_closing = closing;
        QCoro::Task<void> closed = closeOnService(closing, run);
        co_await std::move(closed);
    } catch (const std::exception& error) {
        failure = ExamTexts::kFinishFailedText + ReplyTexts::failureSentence(error);
        qCInfo(lcExams).noquote() << textFormOf(error);
    }
    if (run.isOrphaned()) {
        co_return;
    }
    // The saved closing is removed on success, and on failure while not quitting. A failure during
    // quit keeps it on disk for finishOwed at the next start.
    if (m_closing && (!failure || !m_quitting)) {
        // Failed while the student is here: the try stays open and the page says so.
        OwedExamFinish::clear();
    }
    m_closing.reset();
    // Three endings: a failure of a current run restores the phase and reports; a success on a run
    // that is not stale marks the try finished; anything else abandons the run.
    if (failure && !run.isSuperseded()) {
        m_try.setError(*failure);
        m_try.setPhase(before);
        m_finish.fail(run, *failure);
        Q_EMIT finishFailed(*failure);
    } else if (!failure && !run.isStale()) {
        m_try.setFinished(std::move(unreceived));
        m_finish.succeed(run);
    } else {
        m_finish.abandon(run); // another session owns the try now
    }
    // Emitted on every path that gets past the orphan checks; settleBeforeQuit waits on it.
    Q_EMIT finishEnded();
}

QCoro::Task<void> ExamFinisher::settleBeforeQuit(int limitMs) {
    if (!isFinalizing()) {
        co_return;
    }
    // Set before waiting, so that a finish failing during the wait leaves its closing on disk.
    m_quitting = true;
    const bool alive = co_await awaitSignalWithin(this, &ExamFinisher::finishEnded,
                                                  std::chrono::milliseconds(limitMs));
    // m_closing is still set only if the finish has not reached its reset.
    if (alive && m_closing) {
        qCInfo(lcExams) << "The finish did not get through before quitting; it runs at the next "
                           "start.";
    }
}

QCoro::Task<void> ExamFinisher::finishOwed() {
    const std::optional<OwedExamFinish> owed = OwedExamFinish::load();
    const AuthProvider* auth = m_context.authProvider();
    // Runs only for the signed-in user who owed the finish, and not while an earlier owed run is
    // loading.
    if (m_owed.isLoading() || !owed || !auth || !auth->user() ||
        auth->user()->userId != owed->userId) {
        co_return;
    }
    LoadRun run = m_owed.begin();
    qCInfo(lcExams) << "Finishing the try the last run left open.";
    try {
        QCoro::Task<void> closed = closeOnService(*owed, run);
        co_await std::move(closed);
        if (run.isOrphaned()) {
            co_return;
        }
        // Cleared only after every step got through; a failure leaves the record for the next
        // start.
        OwedExamFinish::clear();
        m_owed.succeed(run, false);
    } catch (const std::exception& error) {
        qCInfo(lcExams).noquote() << "The owed finish failed; it runs again at the next start:"
                                  << textFormOf(error);
        if (!run.isOrphaned()) {
            m_owed.fail(run, textFormOf(error));
        }
    }
}

// closing is taken by value, so the coroutine frame holds its own copy while suspended.
QCoro::Task<void> ExamFinisher::closeOnService(OwedExamFinish closing, const LoadRun& run) {
    const QString userId = closing.userId;
    ExamSessionRequestModel form;
    form.userId = userId;
    form.examSubmissionId = closing.submissionId;
    form.isRunning = QStringLiteral("0");
    form.sessionStartedAt = closing.sessionStartedAt;
    form.sessionFinishedAt = closing.closedAt;
    QCoro::Task<QList<ExamSessionModel>> stopped =
        m_context.repository().updateExamSession(form, closing.sessionUuid);
    co_await std::move(stopped);
    // Each orphan check stops the later steps once the run's owner is gone.
    if (run.isOrphaned()) {
        co_return;
    }
    qCInfo(lcExams).noquote() << QStringLiteral("Sesi diperbarui menjadi tidak berjalan.");

    QCoro::Task<QList<ExamSubmissionModel>> submitted =
        m_context.repository().submitSubmission(closing.submissionUuid);
    co_await std::move(submitted);
    if (run.isOrphaned()) {
        co_return;
    }
    qCInfo(lcExams).noquote() << QStringLiteral("Submission telah dikirim.");

    // fetchSubmissions catches its own load failures, so a failed reload does not fail the
    // closing.
    QCoro::Task<void> reloaded = m_catalogue.fetchSubmissions(userId);
    co_await std::move(reloaded);
}

} // namespace velora
