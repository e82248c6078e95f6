#pragma once

#include "core/ui/change_notifier.h"
#include "presentation/providers/exam_answer_outbox.h"
#include "presentation/providers/exam_catalogue.h"
#include "presentation/providers/exam_context.h"
#include "presentation/providers/exam_finisher.h"
#include "presentation/providers/exam_review.h"
#include "presentation/providers/exam_texts.h"
#include "presentation/providers/exam_try.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace velora {

class AuthProvider;
class ExamRepository;

// The exam state the pages read: the student's exam lists (`ExamCatalogue`), the try of the
// exam page (`ExamTry`) with its answers on their way (`ExamAnswerOutbox`) and its finish
// (`ExamFinisher`), and the review of a past try (`ExamReview`). It forwards to those jobs and
// their changes (the sends' own are not shown), notifies for a call of its own only when that
// changed something, and follows the session through `update`.
class ExamProvider : public ChangeNotifier, public ExamTexts {
    Q_OBJECT
public:
    using TryPhase = ExamTry::TryPhase;
    static constexpr int kDeliveryTimeLimitMs = ExamAnswerOutbox::kDeliveryTimeLimitMs;

    ExamProvider(ExamRepository& repository, AuthProvider& authProvider, QObject* parent = nullptr);

    // Any job of the exam state is loading.
    bool isLoading() const;
    TryPhase tryPhase() const { return m_try.phase(); }
    // Why the last start or finish failed, as a sentence for the student; none after a success.
    // Kept apart from `errorMessage`, so the exam lists are not replaced by it.
    const std::optional<QString>& tryErrorMessage() const { return m_try.errorMessage(); }
    // Why the last review load failed; none after a successful one.
    const std::optional<QString>& historyErrorMessage() const { return m_review.errorMessage(); }
    // The newest failure of a list whose last load failed.
    const std::optional<QString>& errorMessage() const { return m_catalogue.errorMessage(); }
    const QList<ExamModel>& exams() const { return m_catalogue.exams(); }
    const QList<ExamSubmissionModel>& submissions() const { return m_catalogue.submissions(); }
    const QList<ExamSessionModel>& sessions() const { return m_catalogue.sessions(); }
    // Each list's own load: a page tells loading, failed and empty apart by it.
    const LoadState& examsLoad() const { return m_catalogue.examsLoad(); }
    const LoadState& submissionsLoad() const { return m_catalogue.submissionsLoad(); }
    const LoadState& sessionsLoad() const { return m_catalogue.sessionsLoad(); }
    const std::optional<ExamModel>& activeExam() const { return m_try.exam(); }
    const std::optional<ExamSessionModel>& activeSession() const { return m_try.session(); }
    const QList<ExamQuestionModel>& questions() const { return m_try.questions(); }
    int currentQuestionIndex() const { return m_try.currentIndex(); }
    // Question identifier ("exam_question_id") -> the answer of the current try.
    const QHash<QString, ExamAttemptModel>& answers() const { return m_try.answers(); }
    const QSet<QString>& doubtfulQuestionIds() const { return m_try.doubtfulQuestionIds(); }
    bool isFinished() const { return m_try.isFinished(); }
    // Positions (from 1) of the answers the service never received before the try was
    // submitted at its time-out; empty when every answer counted.
    QList<int> unreceivedQuestionNumbers() const { return m_try.unreceivedQuestionNumbers(); }
    bool isHistoryLoading() const { return m_review.reviewLoad().isLoading(); }
    const std::optional<ExamSubmissionModel>& historySubmission() const {
        return m_review.submission();
    }
    const QList<ExamQuestionModel>& historyQuestions() const { return m_review.questions(); }
    const QList<ExamAttemptModel>& historyAttempts() const { return m_review.attempts(); }

    // Runs on every change of the session: loads the lists for a signed-in, verified user,
    // empties them otherwise.
    void update(AuthProvider& authProvider);

    // Exams, submissions and sessions of the signed-in user; nothing without a major.
    QCoro::Task<void> fetchAllExams() { return m_catalogue.fetchAll(); }
    QCoro::Task<void> fetchExams(QString majorId) { return m_catalogue.fetchExams(majorId); }
    QCoro::Task<void> fetchSubmissions(QString userId) {
        return m_catalogue.fetchSubmissions(userId);
    }
    QCoro::Task<void> fetchSessions() { return m_catalogue.fetchSessions(); }
    using ExamList = ExamCatalogue::List;
    const LoadState& listLoad(ExamList list) const { return m_catalogue.load(list); }
    // Loads one list again (a page's retry of that load alone).
    QCoro::Task<void> reloadList(ExamList list) { return m_catalogue.reload(list); }
    // One of the three lists is loading.
    bool isListLoading() const {
        return examsLoad().isLoading() || submissionsLoad().isLoading() ||
               sessionsLoad().isLoading();
    }

    // The exams with a running session (also one whose end has passed), in the order of exams.
    QList<ExamModel> inProgressExams() const { return m_catalogue.inProgressExams(); }

    // Prepares the exam page: continues the running try of the exam, closes an expired one in
    // the background, or starts a new one.
    QCoro::Task<void> startOrResumeExam(ExamModel exam);

    // Whole seconds left in the current session; 0 without a running one.
    int remainingSeconds() const { return m_try.remainingSeconds(); }
    // The current session has ended (its end is behind the clock's now).
    bool isPastSessionEnd() const { return m_try.isPastSessionEnd(); }

    // The clock of the exam (now and the countdown's beat); the system clock unless replaced.
    ExamClock& clock() const { return m_context.clock(); }
    // Not owned; null restores the system clock.
    void setClock(ExamClock* clock) { m_context.setClock(clock); }
    void setDeliveryTimeLimitMs(int ms) { m_outbox.setDeliveryTimeLimitMs(ms); }
    // Whole seconds from `now` to `end`, rounded toward zero; 0 once `end` has passed.
    static int secondsUntil(const QDateTime& end, const QDateTime& now) {
        return ExamTry::secondsUntil(end, now);
    }

    // Deletes a past try and reloads the lists. Completes with the sentence that says why the
    // delete failed, none when it succeeded; the lists' own `errorMessage` is left to them.
    QCoro::Task<std::optional<QString>> deleteSubmission(QString examSubmissionUuid) {
        return m_catalogue.deleteSubmission(examSubmissionUuid);
    }

    // Empties the lists, the review data and the state of the exam page.
    void resetDataExam();

    // Answering. Answers stay on this machine until the question is left; each move sends the
    // answer of the question being left without waiting for the reply.
    // `optionCode` is the option's field code ("OPTION_3" for "option_3"): options are told
    // apart by it, never by their text.
    void selectAnswer(const QString& questionId, const QString& optionCode);
    void setDoubt(const QString& questionId, bool doubtful);
    bool isDoubtful(const QString& questionId) const { return m_try.isDoubtful(questionId); }
    void nextQuestion() { moveTo(m_try.currentIndex() + 1); }
    void previousQuestion() { moveTo(m_try.currentIndex() - 1); }
    void goToQuestion(int index) { moveTo(index); }
    // Sends the answer (or the doubt mark) of the question shown; a question with neither is
    // not sent. One send per question is under way at a time: leaving the question again
    // meanwhile sends its newest state once the pending reply is in, so the service keeps a
    // single attempt.
    QCoro::Task<void> submitAttempt() { return m_outbox.sendCurrent(); }

    // Sends every answer and doubt mark the service does not hold yet, waits for the sends
    // under way (at most the delivery time limit) and sends a failed one once more. True when
    // the service holds them all.
    QCoro::Task<bool> deliverAnswers() { return m_outbox.deliver(); }
    // Questions whose answer or doubt mark has not reached the service.
    const QSet<QString>& undeliveredQuestionIds() const {
        return m_outbox.undeliveredQuestionIds();
    }
    bool isSending() const { return m_outbox.isSending(); }
    // The open try has answers or doubt marks the service does not hold yet, or sends of them
    // are under way; none once the try is finished or its session has ended.
    bool hasAnswersToDeliver() const { return m_outbox.hasAnswersToDeliver(); }

    // Delivers the answers, closes the try and submits it, and reloads the lists; does nothing
    // while a finish runs or once the try is finished.
    void finishExam();
    QCoro::Task<void> finalizeAndSubmitExam() { return m_finisher.finish(); }
    // A finish is under way (the try is being closed on the service).
    bool isFinalizing() const { return m_finisher.isFinalizing(); }

    // Answers still to deliver or a finish under way: the window waits before it closes.
    bool hasWorkBeforeQuit() const { return hasAnswersToDeliver() || isFinalizing(); }
    // Lets that work get through within the delivery time limit; a finish that does not is
    // run again at the next start.
    QCoro::Task<void> settleBeforeQuit();

    // The review of a past try: its exam's questions and its own attempts. Only the newest
    // load changes the review state.
    QCoro::Task<void> loadHistoryData(ExamSubmissionModel submission) {
        return m_review.load(submission);
    }

    // The plain text answers are compared by: tags and entities become spaces, runs of white
    // space one space, trimmed. The exam page uses it too.
    static QString _stripHtml(const QString& html) { return ExamAnswerOutbox::stripHtml(html); }
    // The option code a selection stands for: the selection itself when it is the code of one
    // of the question's options ("OPTION_k" for a non-empty field k), else "".
    static QString optionCodeFor(const ExamQuestion& question, const QString& selectedOption) {
        return ExamAnswerOutbox::optionCodeFor(question, selectedOption);
    }

Q_SIGNALS:
    // A finish failed; `text` says why. The try stays open.
    void finishFailed(const QString& text);
    // No send is under way any more.
    void sendsSettled();

private:
    // Sends the question being left, then shows the one at `index`; nothing out of range.
    void moveTo(int index);

    ExamContext m_context;
    ExamCatalogue m_catalogue;
    ExamTry m_try;
    ExamAnswerOutbox m_outbox;
    ExamFinisher m_finisher;
    ExamReview m_review;
};

} // namespace velora
