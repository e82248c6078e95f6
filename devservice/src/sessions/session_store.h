#pragma once

#include "core/persistent_store.h"
#include "sessions/device_session.h"

#include <QList>

#include <optional>

namespace velora::dev {

class Clock;

struct OpenedSession {
    DeviceSession session;
    QString token; // handed to the client once, never stored
};

// Device sessions and their bearer tokens.
class SessionStore : public PersistentStore {
    Q_OBJECT

public:
    explicit SessionStore(const Clock& clock, QObject* parent = nullptr);

    OpenedSession open(const QString& userId, const DeviceIdentity& device);
    std::optional<DeviceSession> findByToken(const QString& token) const;
    void markUsed(const QString& sessionId);

    bool close(const QString& sessionId);
    int closeAllOf(const QString& userId);
    int closeAll();

    QList<DeviceSession> activeOf(const QString& userId) const;

    QString sectionName() const override { return QStringLiteral("sessions"); }
    QJsonValue saveState() const override;
    bool restoreState(const QJsonValue& state, QString* error) override;

private:
    static QString hashOf(const QString& token);
    // Session ids end sessions without a token (the device list after a refused sign-in),
    // so they are random rather than counted.
    QString unusedSessionId() const;

    const Clock& m_clock;
    QList<DeviceSession> m_sessions;
};

} // namespace velora::dev
