#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// One signed-in device of the user.
struct Session {
    QString userSessionId; // what the per-device sign-out sends
    std::optional<QString> userId;
    std::optional<QString> userSessionUuid;
    QString deviceName;
    std::optional<QString> deviceType;
    std::optional<QString> location;
    std::optional<QString> latitude;
    std::optional<QString> longitude;
    QDateTime lastLoginAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const Session&) const = default;
};

} // namespace velora
