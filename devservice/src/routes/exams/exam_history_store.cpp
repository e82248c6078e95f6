/*
 * Keeps the exam history in three in-memory lists and offers lookups and mutations over them; each
 * mutation stamps times from the injected clock and emits changed(). Seed files and saved state
 * both pass through adopt, which parses all three arrays before it replaces anything. New ids come
 * from three IdSequence members fed with every loaded id, and new uuids from RandomText. Sessions
 * and attempts point to their submission by its id, which sessionsOf and removeSubmission follow.
 */
#include "routes/exams/exam_history_store.h"

#include "core/clock.h"
#include "core/json_data_file.h"
#include "core/random_text.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace velora::dev {

namespace {

template <typename Record> QJsonArray toArray(const QList<Record>& records) {
    QJsonArray array;
    for (const Record& record : records) {
        array.append(record.toJson());
    }
    return array;
}

// Stops at the first record fromJson rejects. A non-object item reads as an empty object, which
// every table rejects because each requires a bool or number key. Records appended before the
// failure stay in the list, and adopt then discards that list.
template <typename Record>
bool readAll(const QJsonArray& array, QList<Record>* records, const QString& what, QString* error) {
    for (const QJsonValue& item : array) {
        const std::optional<Record> record = Record::fromJson(item.toObject());
        if (!record) {
            *error = QStringLiteral("an exam %1 record is incomplete").arg(what);
            return false;
        }
        records->append(*record);
    }
    return true;
}

} // namespace

ExamHistoryStore::ExamHistoryStore(const Clock& clock, QObject* parent)
    : PersistentStore(parent)
    , m_clock(clock) {}

// The files are read in order, and a failed read skips the later ones, so error keeps the message
// of the first failure; adopt runs only when all three were read.
bool ExamHistoryStore::loadSeed(const QString& dataDir, QString* error) {
    const auto submissions =
        JsonDataFile::readList(dataDir, QStringLiteral("exam_submissions.json"), error);
    const auto sessions =
        submissions ? JsonDataFile::readList(dataDir, QStringLiteral("exam_sessions.json"), error)
                    : std::nullopt;
    const auto attempts =
        sessions ? JsonDataFile::readList(dataDir, QStringLiteral("exam_attempts.json"), error)
                 : std::nullopt;
    return attempts && adopt(*submissions, *sessions, *attempts, error);
}

bool ExamHistoryStore::adopt(const QJsonArray& submissions, const QJsonArray& sessions,
                             const QJsonArray& attempts, QString* error) {
    QList<SubmissionRecord> newSubmissions;
    QList<SessionRecord> newSessions;
    QList<AttemptRecord> newAttempts;
    // All three arrays are parsed into locals first, so a bad record in any of them leaves the
    // current lists untouched.
    if (!readAll(submissions, &newSubmissions, QStringLiteral("submission"), error) ||
        !readAll(sessions, &newSessions, QStringLiteral("session"), error) ||
        !readAll(attempts, &newAttempts, QStringLiteral("attempt"), error)) {
        return false;
    }
    m_submissions = newSubmissions;
    m_sessions = newSessions;
    m_attempts = newAttempts;
    // Each loaded id is reported to the sequence that later issues ids of the same kind through
    // next().
    for (const SubmissionRecord& submission : m_submissions) {
        m_submissionIds.observe(submission.id);
    }
    for (const SessionRecord& session : m_sessions) {
        m_sessionIds.observe(session.id);
    }
    for (const AttemptRecord& attempt : m_attempts) {
        m_attemptIds.observe(attempt.id);
    }
    return true;
}

QJsonValue ExamHistoryStore::saveState() const {
    // These section keys are the ones restoreState looks up.
    return QJsonObject{{"submissions", toArray(m_submissions)},
                       {"sessions", toArray(m_sessions)},
                       {"attempts", toArray(m_attempts)}};
}

bool ExamHistoryStore::restoreState(const QJsonValue& state, QString* error) {
    // A missing section reads as an empty array and restores as an empty list instead of failing;
    // a state that is not an object empties all three lists the same way.
    const QJsonObject sections = state.toObject();
    return adopt(sections.value(QStringLiteral("submissions")).toArray(),
                 sections.value(QStringLiteral("sessions")).toArray(),
                 sections.value(QStringLiteral("attempts")).toArray(), error);
}

QList<SubmissionRecord> ExamHistoryStore::submissionsOf(const QString& userId) const {
    QList<SubmissionRecord> result;
    std::copy_if(m_submissions.cbegin(), m_submissions.cend(), std::back_inserter(result),
                 [&](const SubmissionRecord& s) { return s.userId == userId; });
    return result;
}

std::optional<SubmissionRecord> ExamHistoryStore::submissionById(const QString& id) const {
    for (const SubmissionRecord& submission : m_submissions) {
        if (submission.id == id) {
            return submission;
        }
    }
    return std::nullopt;
}

std::optional<SubmissionRecord> ExamHistoryStore::submissionByUuid(const QString& uuid) const {
    for (const SubmissionRecord& submission : m_submissions) {
        if (submission.uuid == uuid) {
            return submission;
        }
    }
    return std::nullopt;
}

SubmissionRecord ExamHistoryStore::createSubmission(const QString& userId, const QString& examId) {
    QDateTime now = m_clock.now();
    // The client continues the newest submission of an exam by "created_at".
    for (const SubmissionRecord& earlier : m_submissions) {
        if (earlier.userId == userId && earlier.examId == examId && earlier.createdAt >= now) {
            now = earlier.createdAt.addMSecs(1);
        }
    }
    // Score and grade keep their defaults, 0 and an empty grade, so the new submission counts as
    // not graded.
    SubmissionRecord submission;
    submission.id = m_submissionIds.next();
    submission.uuid = RandomText::uuid();
    submission.userId = userId;
    submission.examId = examId;
    submission.createdAt = now;
    submission.updatedAt = now;
    m_submissions.append(submission);
    emit changed();
    return submission;
}

// Matched by id; an unknown id changes nothing and emits no signal. The caller's whole record
// replaces the stored one, uuid and createdAt included, and only updatedAt comes from the clock.
void ExamHistoryStore::updateSubmission(SubmissionRecord submission) {
    for (SubmissionRecord& stored : m_submissions) {
        if (stored.id == submission.id) {
            submission.updatedAt = m_clock.now();
            stored = submission;
            emit changed();
            return;
        }
    }
}

// Sessions and attempts are matched by their submissionId; changed() is emitted even when nothing
// matched.
void ExamHistoryStore::removeSubmission(const QString& id) {
    m_submissions.removeIf([&](const SubmissionRecord& s) { return s.id == id; });
    m_sessions.removeIf([&](const SessionRecord& s) { return s.submissionId == id; });
    m_attempts.removeIf([&](const AttemptRecord& a) { return a.submissionId == id; });
    emit changed();
}

QSet<QString> ExamHistoryStore::submissionIdsOf(const QString& userId) const {
    QSet<QString> ids;
    for (const SubmissionRecord& submission : m_submissions) {
        if (submission.userId == userId) {
            ids.insert(submission.id);
        }
    }
    return ids;
}

// Sessions carry no user id, so they are picked through the ids of the user's submissions.
QList<SessionRecord> ExamHistoryStore::sessionsOf(const QString& userId) const {
    const QSet<QString> own = submissionIdsOf(userId);
    QList<SessionRecord> result;
    std::copy_if(m_sessions.cbegin(), m_sessions.cend(), std::back_inserter(result),
                 [&](const SessionRecord& s) { return own.contains(s.submissionId); });
    return result;
}

std::optional<SessionRecord> ExamHistoryStore::sessionByUuid(const QString& uuid) const {
    for (const SessionRecord& session : m_sessions) {
        if (session.uuid == uuid) {
            return session;
        }
    }
    return std::nullopt;
}

SessionRecord ExamHistoryStore::openSession(const QString& submissionId, const QDateTime& start,
                                            const QDateTime& end) {
    // Runs first so that the new session is the only running one of its submission. If it closed
    // anything, it has already emitted its own changed(), so listeners may see two signals.
    closeRunningSessionsOf(submissionId);
    const QDateTime now = m_clock.now();
    SessionRecord session;
    session.id = m_sessionIds.next();
    session.uuid = RandomText::uuid();
    session.submissionId = submissionId;
    session.running = true;
    session.startedAt = start;
    session.finishedAt = end;
    session.createdAt = now;
    session.updatedAt = now;
    m_sessions.append(session);
    emit changed();
    return session;
}

// Same rules as updateSubmission. A session marked running here does not close the other running
// sessions of its submission.
void ExamHistoryStore::updateSession(SessionRecord session) {
    for (SessionRecord& stored : m_sessions) {
        if (stored.id == session.id) {
            session.updatedAt = m_clock.now();
            stored = session;
            emit changed();
            return;
        }
    }
}

void ExamHistoryStore::closeRunningSessionsOf(const QString& submissionId) {
    const QDateTime now = m_clock.now();
    bool closed = false;
    for (SessionRecord& session : m_sessions) {
        if (session.submissionId == submissionId && session.running) {
            session.running = false;
            // Clamps the end to now: an end of 12:00 closed at 11:30 becomes 11:30, while an end
            // of 11:00 stays.
            session.finishedAt = std::min(session.finishedAt, now);
            session.updatedAt = now;
            closed = true;
        }
    }
    // No signal when no session was running.
    if (closed) {
        emit changed();
    }
}

QList<AttemptRecord> ExamHistoryStore::attemptsOf(const QString& userId) const {
    QList<AttemptRecord> result;
    std::copy_if(m_attempts.cbegin(), m_attempts.cend(), std::back_inserter(result),
                 [&](const AttemptRecord& a) { return a.userId == userId; });
    return result;
}

QList<AttemptRecord> ExamHistoryStore::attemptsOfSubmission(const QString& submissionId) const {
    QList<AttemptRecord> result;
    std::copy_if(m_attempts.cbegin(), m_attempts.cend(), std::back_inserter(result),
                 [&](const AttemptRecord& a) { return a.submissionId == submissionId; });
    return result;
}

std::optional<AttemptRecord> ExamHistoryStore::attemptByUuid(const QString& uuid) const {
    for (const AttemptRecord& attempt : m_attempts) {
        if (attempt.uuid == uuid) {
            return attempt;
        }
    }
    return std::nullopt;
}

// An attempt is found by its pair of submissionId and questionId, not by the id or uuid the caller
// passes.
AttemptRecord ExamHistoryStore::saveAttempt(AttemptRecord attempt) {
    const QDateTime now = m_clock.now();
    attempt.updatedAt = now;
    for (AttemptRecord& stored : m_attempts) {
        if (stored.submissionId == attempt.submissionId &&
            stored.questionId == attempt.questionId) {
            // The stored id, uuid and createdAt win over the caller's; every other field, userId
            // and examId included, comes from the caller.
            attempt.id = stored.id;
            attempt.uuid = stored.uuid;
            attempt.createdAt = stored.createdAt;
            stored = attempt;
            emit changed();
            return attempt;
        }
    }
    // When no attempt exists for the pair, a fresh id, uuid and creation time replace whatever the
    // caller set.
    attempt.id = m_attemptIds.next();
    attempt.uuid = RandomText::uuid();
    attempt.createdAt = now;
    m_attempts.append(attempt);
    emit changed();
    return attempt;
}

} // namespace velora::dev
