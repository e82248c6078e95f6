#pragma once

#include <QDateTime>
#include <QString>

namespace velora::dev {

// What a sign-in sends about the machine.
struct DeviceIdentity {
    QString name;
    QString type;
    QString ipAddress;
};

// One signed-in device of an account and its bearer token. Only the token's SHA-256 is kept.
struct DeviceSession {
    QString sessionId;
    QString sessionUuid;
    QString userId;
    QString tokenHash;
    DeviceIdentity device;
    QDateTime lastLoginAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    QDateTime tokenLastUsedAt;
};

} // namespace velora::dev
