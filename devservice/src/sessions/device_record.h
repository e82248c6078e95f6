#pragma once

#include "sessions/device_session.h"

#include <QJsonObject>

namespace velora::dev {

// A device of the device-limit refusal, keys in lower camel case: {"token": ..., "sessions":
// [...]}.
class DeviceRecord {
public:
    static QJsonObject toJson(const DeviceSession& session);
};

} // namespace velora::dev
