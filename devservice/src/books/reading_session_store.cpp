/*
 * Keeps reading sessions in a list in creation order, loaded from the seed file or from saved
 * state. adopt checks every record, refuses a second session for the same user and book, and only
 * then replaces both the list and the id sequence, so a failed load leaves the old contents in
 * place. create and savePage change the list, stamp times from the shared Clock and emit
 * changed(). record writes the same field names that fromRecord reads, so saveState output can be
 * read back by restoreState.
 */
#include "books/reading_session_store.h"

#include "core/clock.h"
#include "core/identifier_rules.h"
#include "core/iso_time.h"
#include "core/json_data_file.h"
#include "core/random_text.h"

#include <QJsonArray>
#include <QSet>

namespace velora::dev {

ReadingSessionStore::ReadingSessionStore(const Clock& clock, QObject* parent)
    : PersistentStore(parent)
    , m_clock(clock) {}

bool ReadingSessionStore::loadSeed(const QString& folder, QString* error) {
    const auto list = JsonDataFile::readList(folder, QStringLiteral("read_sessions.json"), error);
    if (!list) {
        return false;
    }
    // adopt's message has no file name, so it is prefixed here.
    if (!adopt(*list, error)) {
        *error = QStringLiteral("read_sessions.json: ") + *error;
        return false;
    }
    return true;
}

// Missing fields read as empty text or 0 and then fail the checks below, so a record is kept only
// with canonical decimal ids, a URL-safe uuid, a page that is a JSON number of at least 1, and two
// parseable times.
std::optional<ReadingSession> ReadingSessionStore::fromRecord(const QJsonObject& record) {
    ReadingSession session;
    session.sessionId = record.value(QStringLiteral("book_read_session_id")).toString();
    session.sessionUuid = record.value(QStringLiteral("book_read_session_uuid")).toString();
    session.userId = record.value(QStringLiteral("user_id")).toString();
    session.bookId = record.value(QStringLiteral("book_id")).toString();
    const QJsonValue page = record.value(QStringLiteral("current_page_number"));
    session.currentPageNumber = page.toInteger();
    const auto created = fromIso(record.value(QStringLiteral("created_at")).toString());
    const auto updated = fromIso(record.value(QStringLiteral("updated_at")).toString());
    // isDouble refuses a page written as text such as "3", even if it looks like a number.
    if (!isCanonicalDecimal(session.sessionId) || !isUrlSafe(session.sessionUuid) ||
        !isCanonicalDecimal(session.userId) || !isCanonicalDecimal(session.bookId) ||
        !page.isDouble() || session.currentPageNumber < 1 || !created || !updated) {
        return std::nullopt;
    }
    session.createdAt = *created;
    session.updatedAt = *updated;
    return session;
}

bool ReadingSessionStore::adopt(const QJsonArray& records, QString* error) {
    QList<ReadingSession> sessions;
    QSet<QString> pairs;
    IdSequence ids;
    for (const QJsonValue& item : records) {
        const std::optional<ReadingSession> session = fromRecord(item.toObject());
        if (!session) {
            *error = QStringLiteral("a reading session is incomplete");
            return false;
        }
        // The ids are canonical decimals and never contain "/", so each user and book pair maps to
        // exactly one key.
        const QString pair = session->userId + QLatin1Char('/') + session->bookId;
        if (pairs.contains(pair)) {
            *error = QStringLiteral("two reading sessions of user %1 for book %2")
                         .arg(session->userId, session->bookId);
            return false;
        }
        pairs.insert(pair);
        // The sequence ends one below the next free id: after ids 3 and 7 are seen, the next
        // created session gets "8".
        ids.observe(session->sessionId);
        sessions.append(*session);
    }
    // Reached only when every record passed, so an error above never leaves half a load behind.
    m_sessions = sessions;
    m_ids = ids;
    return true;
}

QList<ReadingSession> ReadingSessionStore::sessionsOf(const QString& userId) const {
    QList<ReadingSession> found;
    for (const ReadingSession& session : m_sessions) {
        if (session.userId == userId) {
            found.append(session);
        }
    }
    return found;
}

std::optional<ReadingSession> ReadingSessionStore::findByUuid(const QString& sessionUuid) const {
    for (const ReadingSession& session : m_sessions) {
        if (session.sessionUuid == sessionUuid) {
            return session;
        }
    }
    return std::nullopt;
}

std::optional<ReadingSession> ReadingSessionStore::find(const QString& userId,
                                                        const QString& bookId) const {
    for (const ReadingSession& session : m_sessions) {
        if (session.userId == userId && session.bookId == bookId) {
            return session;
        }
    }
    return std::nullopt;
}

// Appends without looking for an existing session of the same pair. The one-per-user-and-book rule
// holds only if find is checked first, and a duplicate would make the next restoreState of saved
// state fail.
ReadingSession ReadingSessionStore::create(const QString& userId, const QString& bookId,
                                           qint64 page) {
    ReadingSession session;
    session.sessionId = m_ids.next();
    session.sessionUuid = RandomText::uuid();
    session.userId = userId;
    session.bookId = bookId;
    session.currentPageNumber = page;
    session.createdAt = m_clock.now();
    // A new session starts with updatedAt equal to createdAt.
    session.updatedAt = session.createdAt;
    m_sessions.append(session);
    emit changed();
    return session;
}

ReadingSession ReadingSessionStore::savePage(const QString& sessionUuid, qint64 page) {
    for (ReadingSession& session : m_sessions) {
        if (session.sessionUuid == sessionUuid) {
            session.currentPageNumber = page;
            session.updatedAt = m_clock.now();
            // Copied before emit, so the returned value does not read through the reference after
            // connected slots have run. An unknown uuid returns a default session with empty ids
            // and emits nothing.
            const ReadingSession saved = session;
            emit changed();
            return saved;
        }
    }
    return {};
}

// deleted_at is always written as null.
QJsonObject ReadingSessionStore::record(const ReadingSession& session) {
    return QJsonObject{
        {QStringLiteral("book_read_session_id"), session.sessionId},
        {QStringLiteral("book_id"), session.bookId},
        {QStringLiteral("user_id"), session.userId},
        {QStringLiteral("book_read_session_uuid"), session.sessionUuid},
        {QStringLiteral("current_page_number"), session.currentPageNumber},
        {QStringLiteral("created_at"), toIsoUtc(session.createdAt)},
        {QStringLiteral("updated_at"), toIsoUtc(session.updatedAt)},
        {QStringLiteral("deleted_at"), QJsonValue::Null},
    };
}

QJsonValue ReadingSessionStore::saveState() const {
    QJsonArray records;
    for (const ReadingSession& session : m_sessions) {
        records.append(record(session));
    }
    return records;
}

// Anything other than a list is refused, and the current sessions are kept.
bool ReadingSessionStore::restoreState(const QJsonValue& state, QString* error) {
    if (!state.isArray()) {
        *error = QStringLiteral("expected a list of reading sessions");
        return false;
    }
    return adopt(state.toArray(), error);
}

} // namespace velora::dev
