#pragma once

#include "domain/entities/device.h"
#include "domain/entities/session.h"
#include "domain/entities/token.h"

#include <QJsonObject>

namespace velora {

// The token of a device in the device-limit refusal.
struct TokenModel : Token {
    static TokenModel fromJson(const QJsonObject& json);
};

// One signed-in device's session. Its times fall back to the moment of reading.
struct SessionModel : Session {
    static constexpr const char* unknownDeviceName = "Perangkat Tidak Dikenal";
    static SessionModel fromJson(const QJsonObject& json);
};

// A device of the device-limit refusal: "token" and "sessions" are both required.
struct DeviceModel : Device {
    static DeviceModel fromJson(const QJsonObject& json);
};

} // namespace velora
