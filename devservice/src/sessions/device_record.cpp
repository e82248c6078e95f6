/*
 * Turns one DeviceSession into the {"token", "sessions"} object used when a sign-in is refused for
 * the device limit. Token fields are fixed and the coordinates and deletion time are always null.
 */
#include "sessions/device_record.h"

#include "core/iso_time.h"

#include <QJsonArray>

namespace velora::dev {

namespace {

QJsonValue textOrNull(const QString& text) {
    // For example, an empty type becomes null, while "desktop" stays text.
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

} // namespace

QJsonObject DeviceRecord::toJson(const DeviceSession& session) {
    // Describes the session's bearer token without its value, since only its hash is stored. Type,
    // name, the "*" ability and the null expiry are the same for every session; only lastUsedAt
    // varies.
    const QJsonObject token{
        {QStringLiteral("type"), QStringLiteral("bearer")},
        {QStringLiteral("name"), QStringLiteral("auth")},
        {QStringLiteral("abilities"), QJsonArray{QStringLiteral("*")}},
        {QStringLiteral("lastUsedAt"), toIsoUtc(session.tokenLastUsedAt)},
        {QStringLiteral("expiresAt"), QJsonValue::Null},
    };
    // An empty device name goes out as null, which the client shows as an unknown device.
    const QJsonObject sessionRecord{
        {QStringLiteral("userSessionId"), session.sessionId},
        {QStringLiteral("userId"), session.userId},
        {QStringLiteral("userSessionUuid"), session.sessionUuid},
        {QStringLiteral("deviceName"), textOrNull(session.device.name)},
        {QStringLiteral("deviceType"), textOrNull(session.device.type)},
        {QStringLiteral("location"), textOrNull(session.device.ipAddress)},
        {QStringLiteral("latitude"), QJsonValue::Null},
        {QStringLiteral("longitude"), QJsonValue::Null},
        {QStringLiteral("lastLoginAt"), toIsoUtc(session.lastLoginAt)},
        {QStringLiteral("createdAt"), toIsoUtc(session.createdAt)},
        {QStringLiteral("updatedAt"), toIsoUtc(session.updatedAt)},
        {QStringLiteral("deletedAt"), QJsonValue::Null},
    };
    // The sessions array always holds just this one record.
    return QJsonObject{{QStringLiteral("token"), token},
                       {QStringLiteral("sessions"), QJsonArray{sessionRecord}}};
}

} // namespace velora::dev
