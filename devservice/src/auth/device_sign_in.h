#pragma once

#include "sessions/session_store.h"

namespace velora::dev {

struct Account;
class JsonFields;
struct ServiceConfig;

// The last step of every sign-in: a new device session, unless the account already has as
// many as the device limit allows.
class DeviceSignIn {
public:
    DeviceSignIn(SessionStore& sessions, const ServiceConfig& config);

    // Throws ApiError 403 "Device limit exceeded" with data.deviceLists when the account is full.
    OpenedSession signIn(const Account& account, const DeviceIdentity& device) const;

    // "device_name", "device_type" and "ip_address" of a sign-in body.
    static DeviceIdentity identityFrom(const JsonFields& body);

private:
    SessionStore& m_sessions;
    const ServiceConfig& m_config;
};

} // namespace velora::dev
