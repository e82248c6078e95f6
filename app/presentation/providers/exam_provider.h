#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/exam_attempt_model.h"
#include "data/models/exam_model.h"
#include "data/models/exam_question_model.h"
#include "data/models/exam_session_model.h"
#include "data/models/exam_submission_model.h"
#include "presentation/providers/exam_clock.h"
#include "presentation/providers/load_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace velora {

class AuthProvider;
class ExamRepository;

// The student's exams, submissions and exam sessions, the life cycle of one try (new, continued,
// expired) and the state of the exam page. Follows the session through `update`.
class ExamProvider : public ChangeNotifier {
    Q_OBJECT
public:
    static inline const QString kSubmissionsFailedText =
        QStringLiteral("Gagal memuat riwayat pengerjaan: ");
    static inline const QString kSessionsFailedText = QStringLiteral("Gagal memuat data sesi: ");
    static inline const QString kExamsFailedText = QStringLiteral("Gagal memuat latihan: ");
    static inline const QString kStartFailedText = QStringLiteral("Gagal memproses sesi ujian: ");
    static inline const QString kSubmissionNotCreatedText =
        QStringLiteral("Gagal membuat submission.");
    static inline const QString kSessionNotCreatedText =
        QStringLiteral("Gagal membuat sesi ujian.");
    static inline const QString kNoSignedInUserText =
        QStringLiteral("Tidak ada pengguna yang sedang masuk.");
    static inline const QString kFinishFailedText = QStringLiteral("Gagal menyelesaikan ujian: ");
    static inline const QString kNoActiveSessionText =
        QStringLiteral("Tidak ada sesi aktif untuk difinalisasi.");
    static inline const QString kHistoryFailedText = QStringLiteral("Gagal memuat riwayat ujian: ");
    static inline const QString kAnswersNotSentText = QStringLiteral(
        "Jawaban Anda belum terkirim. Periksa koneksi internet Anda lalu coba lagi.");
    static inline const QString kNoQuestionsText =
        QStringLiteral("Latihan ini belum memiliki soal.");
    static inline const QString kDeleteFailedText = QStringLiteral("Gagal menghapus riwayat: ");

    // Where the exam page's try stands; the page follows it, not the lists' loading flag.
    enum class TryPhase {
        Idle,        // no try prepared
        Preparing,   // the try is being started or continued
        StartFailed, // the start failed; `tryErrorMessage` says why, a new start may follow
        Answering,   // the questions are answered
        Finishing,   // the answers are delivered and the try is closed and submitted
        Finished,    // the service accepted the submission (or the try was found expired)
    };
    Q_ENUM(TryPhase)

    // How long a finish or the exam page's closing waits for the answers to reach the service.
    static constexpr int kDeliveryTimeLimitMs = 10000;

    ExamProvider(ExamRepository& repository, AuthProvider& authProvider, QObject* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    TryPhase tryPhase() const { return m_tryPhase; }
    // Why the last start or finish failed, as a sentence for the student; none after a success.
    // Kept apart from `errorMessage`, so the exam lists are not replaced by it.
    const std::optional<QString>& tryErrorMessage() const { return m_tryErrorMessage; }
    // Why the last review load failed; none after a successful one.
    const std::optional<QString>& historyErrorMessage() const { return m_historyErrorMessage; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const QList<ExamModel>& exams() const { return m_exams; }
    const QList<ExamSubmissionModel>& submissions() const { return m_submissions; }
    const QList<ExamSessionModel>& sessions() const { return m_sessions; }
    // Each list's own load: a page tells loading, failed and empty apart by it.
    const LoadState& examsLoad() const { return m_examsLoad; }
    const LoadState& submissionsLoad() const { return m_submissionsLoad; }
    const LoadState& sessionsLoad() const { return m_sessionsLoad; }
    const std::optional<ExamModel>& activeExam() const { return m_activeExam; }
    const std::optional<ExamSessionModel>& activeSession() const { return m_activeSession; }
    const QList<ExamQuestionModel>& questions() const { return m_questions; }
    int currentQuestionIndex() const { return m_currentQuestionIndex; }
    // Question identifier ("exam_question_id") -> the answer of the current try.
    const QHash<QString, ExamAttemptModel>& answers() const { return m_answers; }
    const QSet<QString>& doubtfulQuestionIds() const { return m_doubtfulQuestionIds; }
    bool isFinished() const { return m_isFinished; }
    bool isHistoryLoading() const { return m_isHistoryLoading; }
    const std::optional<ExamSubmissionModel>& historySubmission() const {
        return m_historySubmission;
    }
    const QList<ExamQuestionModel>& historyQuestions() const { return m_historyQuestions; }
    const QList<ExamAttemptModel>& historyAttempts() const { return m_historyAttempts; }

    // Runs on every change of the session: loads the lists for a signed-in, verified user,
    // empties them otherwise.
    void update(AuthProvider& authProvider);

    // Exams, submissions and sessions of the signed-in user; nothing without a major.
    QCoro::Task<void> fetchAllExams();
    QCoro::Task<void> fetchExams(QString majorId);
    QCoro::Task<void> fetchSubmissions(QString userId);
    QCoro::Task<void> fetchSessions();

    // The exams with a running session (also one whose end has passed), in the order of exams.
    QList<ExamModel> inProgressExams() const;

    // Prepares the exam page: continues the running try of the exam, closes an expired one in
    // the background, or starts a new one.
    QCoro::Task<void> startOrResumeExam(ExamModel exam);

    // Whole seconds left in the current session; 0 without a running one.
    int remainingSeconds() const;
    // The current session has ended (its end is behind the clock's now).
    bool isPastSessionEnd() const;

    // The clock of the exam (now and the countdown's beat); the system clock unless replaced.
    ExamClock& clock() const { return *m_clock; }
    // Not owned; null restores the system clock.
    void setClock(ExamClock* clock);
    void setDeliveryTimeLimitMs(int ms) { m_deliveryTimeLimitMs = ms; }
    // Whole seconds from `now` to `end`, rounded toward zero; 0 once `end` has passed.
    static int secondsUntil(const QDateTime& end, const QDateTime& now);

    // Deletes a past try and reloads the lists. Completes with the sentence that says why the
    // delete failed, none when it succeeded; the lists' own `errorMessage` is left to them.
    QCoro::Task<std::optional<QString>> deleteSubmission(QString examSubmissionUuid);

    // Empties the lists, the review data and the state of the exam page.
    void resetDataExam();

    // Answering. Answers stay on this machine until the question is left; each move sends the
    // answer of the question being left without waiting for the reply.
    // `optionCode` is the option's field code ("OPTION_3" for "option_3"): options are told
    // apart by it, never by their text.
    void selectAnswer(const QString& questionId, const QString& optionCode);
    void setDoubt(const QString& questionId, bool doubtful);
    bool isDoubtful(const QString& questionId) const;
    void nextQuestion();
    void previousQuestion();
    void goToQuestion(int index);
    // Sends the answer (or the doubt mark) of the question shown; a question with neither is
    // not sent. One send per question is under way at a time: leaving the question again
    // meanwhile sends its newest state once the pending reply is in, so the service keeps a
    // single attempt. Nothing is sent once the session has ended.
    QCoro::Task<void> submitAttempt();

    // Sends every answer and doubt mark the service does not hold yet, waits for the sends
    // under way (at most the delivery time limit) and sends a failed one once more. True when
    // the service holds them all.
    QCoro::Task<bool> deliverAnswers();
    // Questions whose answer or doubt mark has not reached the service.
    const QSet<QString>& undeliveredQuestionIds() const { return m_undelivered; }
    bool isSending() const { return !m_sendsUnderWay.isEmpty(); }
    // The open try has answers or doubt marks the service does not hold yet, or sends of them
    // are under way; none once the try is finished or its session has ended.
    bool hasAnswersToDeliver() const;

    // Delivers the answers, closes the try and submits it, and reloads the lists; does nothing
    // while a finish runs or once the try is finished.
    void finishExam();
    QCoro::Task<void> finalizeAndSubmitExam();
    // A finish is under way (the try is being closed on the service).
    bool isFinalizing() const { return m_isFinalizing; }

Q_SIGNALS:
    // A finish failed; `text` says why. The try stays open.
    void finishFailed(const QString& text);
    // No send is under way any more.
    void sendsSettled();

public:
    // The review of a past try: its exam's questions and its own attempts. Only the newest
    // load changes the review state.
    QCoro::Task<void> loadHistoryData(ExamSubmissionModel submission);

    // The plain text answers are compared by: tags and entities become spaces, runs of white
    // space one space, trimmed. The exam page uses it too.
    static QString _stripHtml(const QString& html);
    // The option code a selection stands for: the selection itself when it is the code of one
    // of the question's options ("OPTION_k" for a non-empty field k), else "".
    static QString optionCodeFor(const ExamQuestion& question, const QString& selectedOption);

private:
    std::optional<ExamSubmissionModel> _findActiveSubmission(const QString& examId) const;
    std::optional<ExamSessionModel> _findActiveSession(const QString& examSubmissionId) const;
    // Starts a new try: a new submission (or `reuse`, the exam's newest submission when it
    // never got a session) and a running session. A create whose reply is lost is not sent
    // again: the lists are read again and what the service holds is taken.
    QCoro::Task<void> _createNewExamSession(QString userId, ExamModel exam,
                                            std::optional<ExamSubmissionModel> reuse);
    // Reads the submissions and the sessions together; fails with the text of a list that
    // could not be read.
    QCoro::Task<void> _readTries(QString userId);
    QCoro::Task<std::optional<QString>> _loadSubmissions(QString userId);
    QCoro::Task<std::optional<QString>> _loadSessions();
    bool hasAnySession(const QString& examSubmissionId) const;
    QCoro::Task<void> _resumeExam(QString userId, QString examId, QString examSubmissionId);
    // Closes a try on the service: the session stops, the submission is submitted (and so
    // graded) and the submissions are reloaded. Fails on the first failing step.
    QCoro::Task<void> _handleExpiredSession(ExamSubmissionModel submission,
                                            ExamSessionModel session);
    void _resetCbtState();
    // Sends the current answer of `question` for the try of `submissionId` once and files the
    // reply.
    QCoro::Task<void> _sendAnswer(ExamQuestionModel question, QString examId, QString submissionId);
    // Sends the state of one question, one send per question at a time.
    QCoro::Task<void> _sendQuestion(int index);
    // The question has an answer or a doubt mark to tell the service.
    bool hasSomethingToSend(const QString& questionId) const;
    void setTryError(const QString& text);
    bool isCurrentTry(const QString& submissionId) const;
    // The signed-in user's identifier; fails when nobody is signed in.
    QString requireUserId() const;

    ExamRepository& m_repository;
    QPointer<AuthProvider> m_authProvider;

    std::unique_ptr<SystemExamClock> m_systemClock;
    ExamClock* m_clock = nullptr;
    int m_deliveryTimeLimitMs = kDeliveryTimeLimitMs;
    bool m_isLoading = false;
    TryPhase m_tryPhase = TryPhase::Idle;
    std::optional<QString> m_tryErrorMessage;
    std::optional<QString> m_historyErrorMessage;
    QSet<QString> m_undelivered;
    std::optional<QString> m_errorMessage;
    QList<ExamModel> m_exams;
    QList<ExamSubmissionModel> m_submissions;
    QList<ExamSessionModel> m_sessions;
    LoadState m_examsLoad;
    LoadState m_submissionsLoad;
    LoadState m_sessionsLoad;
    std::optional<ExamModel> m_activeExam;
    std::optional<ExamSubmissionModel> m_activeSubmission;
    std::optional<ExamSessionModel> m_activeSession;
    QList<ExamQuestionModel> m_questions;
    int m_currentQuestionIndex = 0;
    QHash<QString, ExamAttemptModel> m_answers;
    QSet<QString> m_doubtfulQuestionIds;
    bool m_isFinished = false;
    bool m_isHistoryLoading = false;
    std::optional<ExamSubmissionModel> m_historySubmission;
    QList<ExamQuestionModel> m_historyQuestions;
    QList<ExamAttemptModel> m_historyAttempts;
    bool m_isFinalizing = false;
    int m_historyLoadCount = 0;
    // "<submission>/<question>" of the sends under way, and of those to send again after them.
    QSet<QString> m_sendsUnderWay;
    QSet<QString> m_sendAgain;
};

} // namespace velora
