/*
 * Reads a device record and its parts. DeviceModel::fromJson takes a "token" object and a
 * "sessions" array and hands them to TokenModel::fromJson and SessionModel::fromJson; none of
 * these types writes JSON back.
 */
#include "data/models/device_model.h"

#include "data/models/json_reader.h"

namespace velora {

TokenModel TokenModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("token perangkat"));
    TokenModel token;
    token.type = reader.stringOr("type", QString());
    token.name = reader.stringOr("name", QString());
    token.abilities = reader.stringListOr("abilities");
    // These two are kept as optional text and are not parsed as times, unlike the session times
    // below.
    token.lastUsedAt = reader.optionalString("lastUsedAt");
    token.expiresAt = reader.optionalString("expiresAt");
    return token;
}

SessionModel SessionModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("sesi perangkat"));
    // Times that are missing or unreadable show the moment the list was read.
    const QDateTime readAt = QDateTime::currentDateTime();
    SessionModel session;
    // userSessionId falls back to an empty QString, while the other ids and the place fields stay
    // optional.
    session.userSessionId = reader.textOr("userSessionId", QString());
    session.userId = reader.optionalText("userId");
    session.userSessionUuid = reader.optionalText("userSessionUuid");
    session.deviceName = reader.textOr("deviceName", QString::fromUtf8(unknownDeviceName));
    session.deviceType = reader.optionalText("deviceType");
    session.location = reader.optionalText("location");
    session.latitude = reader.optionalText("latitude");
    session.longitude = reader.optionalText("longitude");
    // readAt is taken once per session record, so all three fallbacks of one record hold the same
    // instant. deletedAt gets no fallback.
    session.lastLoginAt = reader.lenientDateTime("lastLoginAt").value_or(readAt);
    session.createdAt = reader.lenientDateTime("createdAt").value_or(readAt);
    session.updatedAt = reader.lenientDateTime("updatedAt").value_or(readAt);
    session.deletedAt = reader.lenientDateTime("deletedAt");
    return session;
}

DeviceModel DeviceModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("perangkat"));
    DeviceModel device;
    device.token = TokenModel::fromJson(reader.requireObject("token"));
    // Sessions are read one by one in array order and appended, so device.sessions keeps the order
    // of the reply.
    for (const QJsonObject& session :
         JsonReader::objectsOf(reader.requireArray("sessions"), QStringLiteral("sesi perangkat"))) {
        device.sessions.append(SessionModel::fromJson(session));
    }
    return device;
}

} // namespace velora
