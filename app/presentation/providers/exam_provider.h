#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/exam_attempt_model.h"
#include "data/models/exam_model.h"
#include "data/models/exam_question_model.h"
#include "data/models/exam_session_model.h"
#include "data/models/exam_submission_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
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

    ExamProvider(ExamRepository& repository, AuthProvider& authProvider, QObject* parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const QList<ExamModel>& exams() const { return m_exams; }
    const QList<ExamSubmissionModel>& submissions() const { return m_submissions; }
    const QList<ExamSessionModel>& sessions() const { return m_sessions; }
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
    // Whole seconds from `now` to `end`, rounded toward zero; 0 once `end` has passed.
    static int secondsUntil(const QDateTime& end, const QDateTime& now);

    QCoro::Task<void> deleteSubmission(QString examSubmissionUuid);

    // Empties the lists, the review data and the state of the exam page.
    void resetDataExam();

    // Answering. Answers stay on this machine until the question is left; each move sends the
    // answer of the question being left without waiting for the reply.
    void selectAnswer(const QString& questionId, const QString& optionText);
    void setDoubt(const QString& questionId, bool doubtful);
    bool isDoubtful(const QString& questionId) const;
    void nextQuestion();
    void previousQuestion();
    void goToQuestion(int index);
    // Sends the answer of the question shown; a question never answered is not sent. One send
    // per question is under way at a time: leaving the question again meanwhile sends its
    // newest answer once the pending reply is in, so the service keeps a single attempt.
    QCoro::Task<void> submitAttempt();

    // Closes the try and submits it, and reloads the lists; does nothing while a finish runs.
    void finishExam();
    QCoro::Task<void> finalizeAndSubmitExam();
    // A finish is under way (the try is being closed on the service).
    bool isFinalizing() const { return m_isFinalizing; }

    // The review of a past try: its exam's questions and its own attempts. Only the newest
    // load changes the review state.
    QCoro::Task<void> loadHistoryData(ExamSubmissionModel submission);

    // The plain text answers are compared by: tags and entities become spaces, runs of white
    // space one space, trimmed. The exam page uses it too.
    static QString _stripHtml(const QString& html);
    // The option code ("OPTION_k", k the option's field) a selection stands for: the first
    // field whose stripped text equals it, else the selection itself when it is a code;
    // "" when nothing matches or nothing is selected.
    static QString optionCodeFor(const ExamQuestion& question, const QString& selectedOption);

private:
    std::optional<ExamSubmissionModel> _findActiveSubmission(const QString& examId) const;
    std::optional<ExamSessionModel> _findActiveSession(const QString& examSubmissionId) const;
    QCoro::Task<void> _createNewExamSession(QString userId, ExamModel exam);
    QCoro::Task<void> _resumeExam(QString userId, QString examId, QString examSubmissionId);
    // Closes a try on the service: the session stops, the submission is submitted (and so
    // graded) and the submissions are reloaded. Fails on the first failing step.
    QCoro::Task<void> _handleExpiredSession(ExamSubmissionModel submission,
                                            ExamSessionModel session);
    QCoro::Task<void> _closeExpiredTryInBackground(ExamSubmissionModel submission,
                                                   ExamSessionModel session);
    void _resetCbtState();
    // Sends the current answer of `question` for the try of `submissionId` once and files the
    // reply.
    QCoro::Task<void> _sendAnswer(ExamQuestionModel question, QString examId, QString submissionId);
    bool isCurrentTry(const QString& submissionId) const;
    // The signed-in user's identifier; fails when nobody is signed in.
    QString requireUserId() const;

    ExamRepository& m_repository;
    QPointer<AuthProvider> m_authProvider;

    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    QList<ExamModel> m_exams;
    QList<ExamSubmissionModel> m_submissions;
    QList<ExamSessionModel> m_sessions;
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
