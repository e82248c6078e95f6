#pragma once

#include "core/id_sequence.h"
#include "core/persistent_store.h"
#include "routes/exams/exam_history_records.h"

#include <QList>

#include <optional>

namespace velora::dev {

class Clock;

// The users' submissions, exam sessions and attempts. A submission owns its sessions and
// attempts; there is at most one running session per submission and one attempt per
// submission and question.
class ExamHistoryStore : public PersistentStore {
    Q_OBJECT

public:
    explicit ExamHistoryStore(const Clock& clock, QObject* parent = nullptr);

    // The demo history of data/exam_submissions.json, exam_sessions.json, exam_attempts.json.
    bool loadSeed(const QString& dataDir, QString* error);

    QList<SubmissionRecord> submissionsOf(const QString& userId) const;
    std::optional<SubmissionRecord> submissionById(const QString& id) const;
    std::optional<SubmissionRecord> submissionByUuid(const QString& uuid) const;
    // An ungraded submission, created later than every earlier one of the user for the exam.
    SubmissionRecord createSubmission(const QString& userId, const QString& examId);
    void updateSubmission(SubmissionRecord submission);
    // Removes the submission with its sessions and attempts.
    void removeSubmission(const QString& id);

    QList<SessionRecord> sessionsOf(const QString& userId) const;
    std::optional<SessionRecord> sessionByUuid(const QString& uuid) const;
    // A running session; any other running session of the submission is closed first.
    SessionRecord openSession(const QString& submissionId, const QDateTime& start,
                              const QDateTime& end);
    void updateSession(SessionRecord session);
    // Stops the running sessions of a submission, ending them no later than now.
    void closeRunningSessionsOf(const QString& submissionId);

    QList<AttemptRecord> attemptsOf(const QString& userId) const;
    QList<AttemptRecord> attemptsOfSubmission(const QString& submissionId) const;
    std::optional<AttemptRecord> attemptByUuid(const QString& uuid) const;
    // Stores the answer to the question within the submission: the existing attempt of that
    // pair is updated (keeping its id and uuid), otherwise a new one is created.
    AttemptRecord saveAttempt(AttemptRecord attempt);

    QString sectionName() const override { return QStringLiteral("exam_history"); }
    QJsonValue saveState() const override;
    bool restoreState(const QJsonValue& state, QString* error) override;

private:
    bool adopt(const QJsonArray& submissions, const QJsonArray& sessions,
               const QJsonArray& attempts, QString* error);
    QSet<QString> submissionIdsOf(const QString& userId) const;

    const Clock& m_clock;
    QList<SubmissionRecord> m_submissions;
    QList<SessionRecord> m_sessions;
    QList<AttemptRecord> m_attempts;
    IdSequence m_submissionIds;
    IdSequence m_sessionIds;
    IdSequence m_attemptIds;
};

} // namespace velora::dev
