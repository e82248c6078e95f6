/*
 * Keeps device sessions in memory and saves them as the "sessions" section through
 * PersistentStore. open creates a session with a random bearer token and stores only the token's
 * SHA-256 hex; the token itself is returned once to the caller. findByToken hashes a presented
 * token and compares it with each stored hash. open, close, closeAllOf and closeAll emit changed()
 * when they alter the list; markUsed does not. restoreState replaces the list only when every
 * stored record is complete.
 */
#include "sessions/session_store.h"

#include "core/clock.h"
#include "core/constant_time.h"
#include "core/iso_time.h"
#include "core/random_text.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace velora::dev {

namespace {

// Stored keys are snake_case, unlike the camelCase of DeviceRecord. "location" holds the IP
// address.
QJsonObject toStored(const DeviceSession& session) {
    return QJsonObject{
        {QStringLiteral("user_session_id"), session.sessionId},
        {QStringLiteral("user_session_uuid"), session.sessionUuid},
        {QStringLiteral("user_id"), session.userId},
        {QStringLiteral("token_sha256"), session.tokenHash},
        {QStringLiteral("device_name"), session.device.name},
        {QStringLiteral("device_type"), session.device.type},
        {QStringLiteral("location"), session.device.ipAddress},
        {QStringLiteral("last_login_at"), toIsoUtc(session.lastLoginAt)},
        {QStringLiteral("created_at"), toIsoUtc(session.createdAt)},
        {QStringLiteral("updated_at"), toIsoUtc(session.updatedAt)},
        {QStringLiteral("token_last_used_at"), toIsoUtc(session.tokenLastUsedAt)},
    };
}

std::optional<DeviceSession> fromStored(const QJsonObject& object) {
    auto text = [&](const char* key) { return object.value(QLatin1String(key)).toString(); };
    auto time = [&](const char* key) { return fromIso(text(key)); };
    DeviceSession session;
    session.sessionId = text("user_session_id");
    session.sessionUuid = text("user_session_uuid");
    session.userId = text("user_id");
    session.tokenHash = text("token_sha256");
    session.device = {text("device_name"), text("device_type"), text("location")};
    const auto lastLogin = time("last_login_at");
    const auto created = time("created_at");
    const auto updated = time("updated_at");
    const auto lastUsed = time("token_last_used_at");
    // A record is rejected when its id, user id or token hash is empty, or when any of the four
    // times fails to parse. The uuid and device fields may be empty.
    if (session.sessionId.isEmpty() || session.userId.isEmpty() || session.tokenHash.isEmpty() ||
        !lastLogin || !created || !updated || !lastUsed) {
        return std::nullopt;
    }
    session.lastLoginAt = *lastLogin;
    session.createdAt = *created;
    session.updatedAt = *updated;
    session.tokenLastUsedAt = *lastUsed;
    return session;
}

} // namespace

SessionStore::SessionStore(const Clock& clock, QObject* parent)
    : PersistentStore(parent)
    , m_clock(clock) {}

QString SessionStore::hashOf(const QString& token) {
    // Hex of the SHA-256 of the token's UTF-8 bytes, 64 characters long. A token gives the same
    // string here at open and at lookup.
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

OpenedSession SessionStore::open(const QString& userId, const DeviceIdentity& device) {
    const QDateTime now = m_clock.now();
    OpenedSession opened;
    opened.token = RandomText::bearerToken();
    DeviceSession& session = opened.session;
    // Drawn at random and checked against the current list, so it differs from every session held
    // at this moment.
    session.sessionId = unusedSessionId();
    session.sessionUuid = RandomText::uuid();
    session.userId = userId;
    session.tokenHash = hashOf(opened.token);
    session.device = device;
    session.lastLoginAt = now;
    session.createdAt = now;
    session.updatedAt = now;
    session.tokenLastUsedAt = now;
    // Only the hash is kept in m_sessions; the plain token leaves solely in the returned value.
    m_sessions.append(session);
    emit changed();
    return opened;
}

std::optional<DeviceSession> SessionStore::findByToken(const QString& token) const {
    // An empty token is refused before any hashing or comparison.
    if (token.isEmpty()) {
        return std::nullopt;
    }
    const QByteArray hash = hashOf(token).toLatin1();
    for (const DeviceSession& session : m_sessions) {
        // Each comparison takes the same time however many leading characters match. The first
        // session whose hash matches is returned.
        if (constantTimeEquals(session.tokenHash.toLatin1(), hash)) {
            return session;
        }
    }
    return std::nullopt;
}

// Not persisted on its own: writing the state file on every request is not worth it.
void SessionStore::markUsed(const QString& sessionId) {
    // Updates every session with that id; an unknown id changes nothing. The new time reaches disk
    // with the next save caused by another change.
    for (DeviceSession& session : m_sessions) {
        if (session.sessionId == sessionId) {
            session.tokenLastUsedAt = m_clock.now();
        }
    }
}

bool SessionStore::close(const QString& sessionId) {
    const qsizetype removed = m_sessions.removeIf(
        [&](const DeviceSession& session) { return session.sessionId == sessionId; });
    // changed() fires only when something was removed, so closing an unknown id causes no save.
    if (removed > 0) {
        emit changed();
    }
    return removed > 0;
}

int SessionStore::closeAllOf(const QString& userId) {
    const qsizetype removed =
        m_sessions.removeIf([&](const DeviceSession& session) { return session.userId == userId; });
    if (removed > 0) {
        emit changed();
    }
    // The count is narrowed from qsizetype to int for callers.
    return static_cast<int>(removed);
}

int SessionStore::closeAll() {
    // The count is taken before clearing, for the return value and to decide on changed().
    const auto removed = static_cast<int>(m_sessions.size());
    m_sessions.clear();
    if (removed > 0) {
        emit changed();
    }
    return removed;
}

// Returns copies, so editing the result does not touch the store.
QList<DeviceSession> SessionStore::activeOf(const QString& userId) const {
    QList<DeviceSession> result;
    for (const DeviceSession& session : m_sessions) {
        if (session.userId == userId) {
            result.append(session);
        }
    }
    return result;
}

QJsonValue SessionStore::saveState() const {
    QJsonArray sessions;
    for (const DeviceSession& session : m_sessions) {
        sessions.append(toStored(session));
    }
    return sessions;
}

QString SessionStore::unusedSessionId() const {
    // Draws again until an id is not in use; with no collision the first draw is returned.
    while (true) {
        const QString candidate = RandomText::decimalId();
        const bool taken =
            std::any_of(m_sessions.cbegin(), m_sessions.cend(),
                        [&](const DeviceSession& s) { return s.sessionId == candidate; });
        if (!taken) {
            return candidate;
        }
    }
}

bool SessionStore::restoreState(const QJsonValue& state, QString* error) {
    if (!state.isArray()) {
        *error = QStringLiteral("expected a list of sessions");
        return false;
    }
    // Records are collected aside, so a failing record leaves m_sessions as it was.
    QList<DeviceSession> restored;
    for (const QJsonValue& item : state.toArray()) {
        const std::optional<DeviceSession> session = fromStored(item.toObject());
        if (!session) {
            *error = QStringLiteral("a session record is incomplete");
            return false;
        }
        restored.append(*session);
    }
    // Replaces the whole list without emitting changed(), since the state was just read from
    // storage.
    m_sessions = restored;
    return true;
}

} // namespace velora::dev
