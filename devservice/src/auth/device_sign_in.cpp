/*
 * Opens a device session for an account at sign-in, refusing when the account's active sessions
 * already reach the configured device limit.
 */
#include "auth/device_sign_in.h"

#include "accounts/account.h"
#include "core/service_config.h"
#include "http/api_error.h"
#include "http/json_fields.h"
#include "sessions/device_record.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velora::dev {

DeviceSignIn::DeviceSignIn(SessionStore& sessions, const ServiceConfig& config)
    : m_sessions(sessions)
    , m_config(config) {}

OpenedSession DeviceSignIn::signIn(const Account& account, const DeviceIdentity& device) const {
    const QList<DeviceSession> active = m_sessions.activeOf(account.userId);
    // The test is >=, so with a limit of 3 and three active sessions the next sign-in is refused.
    // The error carries those sessions under deviceLists.
    if (active.size() >= m_config.deviceLimit) {
        QJsonArray devices;
        for (const DeviceSession& session : active) {
            devices.append(DeviceRecord::toJson(session));
        }
        throw ApiError(403, QStringLiteral("Device limit exceeded"),
                       QJsonObject{{QStringLiteral("deviceLists"), devices}});
    }
    return m_sessions.open(account.userId, device);
}

// Reads the three device fields of the sign-in body through JsonFields::optionalString.
DeviceIdentity DeviceSignIn::identityFrom(const JsonFields& body) {
    return DeviceIdentity{body.optionalString(QStringLiteral("device_name")),
                          body.optionalString(QStringLiteral("device_type")),
                          body.optionalString(QStringLiteral("ip_address"))};
}

} // namespace velora::dev
