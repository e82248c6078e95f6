#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/exam_attempt_model.h"
#include "data/models/exam_model.h"
#include "data/models/exam_question_model.h"
#include "data/models/exam_session_model.h"
#include "data/models/exam_submission_model.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace velora {

class ExamCatalogue;
class ExamContext;

// The try the exam page shows: how it was started or continued, its questions, the answers and
// doubt marks chosen on this machine and where it stands. Sending and finishing are jobs of
// their own (`ExamAnswerOutbox`, `ExamFinisher`).
class ExamTry : public ChangeNotifier {
    Q_OBJECT
public:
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

    // How long after a session's end the service still takes the answers on their way.
    static constexpr int kLateAnswerGraceSeconds = 5;

    ExamTry(ExamContext& context, ExamCatalogue& catalogue, QObject* parent = nullptr);

    TryPhase phase() const { return m_phase; }
    const LoadState& startLoad() const { return m_start.state(); }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::optional<ExamModel>& exam() const { return m_exam; }
    const std::optional<ExamSubmissionModel>& submission() const { return m_submission; }
    const std::optional<ExamSessionModel>& session() const { return m_session; }
    const QList<ExamQuestionModel>& questions() const { return m_questions; }
    int currentIndex() const { return m_currentIndex; }
    const QHash<QString, ExamAttemptModel>& answers() const { return m_answers; }
    const QSet<QString>& doubtfulQuestionIds() const { return m_doubtfulQuestionIds; }
    bool isDoubtful(const QString& questionId) const;
    bool isFinished() const { return m_isFinished; }
    bool isCurrentTry(const QString& submissionId) const;

    // Continues the running try of the exam, starts a new one, or finds it expired: then true,
    // and the caller closes it. A start that a reset, a sign-out or a newer start superseded
    // changes nothing and gives false.
    QCoro::Task<bool> startOrResume(ExamModel exam);

    // Whole seconds from `now` to `end`, rounded toward zero; 0 once `end` has passed.
    static int secondsUntil(const QDateTime& end, const QDateTime& now);
    // Whole seconds left in the session; 0 without a running one.
    int remainingSeconds() const;
    // The session has ended (its end is behind the clock's now).
    bool isPastSessionEnd() const;
    // The service still takes answers of this try: until its end and the grace after it.
    bool acceptsAnswers() const;
    // The positions (from 1) of the questions whose answers the service never received before
    // the try was submitted at its time-out; its score leaves them out.
    QList<int> unreceivedQuestionNumbers() const;

    // Files a choice or a doubt mark; false when the try takes none now (or nothing changed).
    bool selectAnswer(const QString& questionId, const QString& optionCode);
    bool setDoubt(const QString& questionId, bool doubtful);
    // Shows the question at `index`; false when there is none there or it is shown already.
    bool moveTo(int index);
    // Files the service's record of a sent answer: kept whole when the answer is still the one
    // sent, else only its identifiers, so that a newer choice stays and updates that record.
    void fileStoredAnswer(const QString& questionId, const std::optional<ExamAttemptModel>& sent,
                          const ExamAttemptModel& stored);

    void setPhase(TryPhase phase) { m_phase = phase; }
    void setError(const QString& text);
    // Submitted; `unreceived` are the answers the service never got.
    void setFinished(QSet<QString> unreceived = {});

    // Forgets the try, the answers and the phase, and makes a start under way stale; does not
    // notify. False when there was no try to forget.
    bool reset();

private:
    // A new submission (or `reuse`, the exam's newest submission when it never got a
    // session) and a running session. A create whose reply is lost is not sent again: the
    // lists are read again and what the service holds is taken.
    // Both end early, with nothing filed, once `start` is stale.
    QCoro::Task<void> createNewSession(QString userId, ExamModel exam,
                                       std::optional<ExamSubmissionModel> reuse,
                                       const LoadRun& start);
    QCoro::Task<void> resume(QString userId, QString examId, QString examSubmissionId,
                             const LoadRun& start);
    bool isBlank() const;
    void forgetAfterFailedStart();

    ExamContext& m_context;
    ExamCatalogue& m_catalogue;
    TryPhase m_phase = TryPhase::Idle;
    LoadJob<void> m_start;
    std::optional<QString> m_errorMessage;
    std::optional<ExamModel> m_exam;
    std::optional<ExamSubmissionModel> m_submission;
    std::optional<ExamSessionModel> m_session;
    QList<ExamQuestionModel> m_questions;
    int m_currentIndex = 0;
    QHash<QString, ExamAttemptModel> m_answers;
    QSet<QString> m_doubtfulQuestionIds;
    bool m_isFinished = false;
    QSet<QString> m_unreceived;
};

} // namespace velora
