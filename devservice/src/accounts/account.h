#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace velora::dev {

// A user account as the service keeps it.
struct Account {
    QString userId;
    QString userUuid;
    QString email;
    QString passwordHash;
    bool verified = false;
    std::optional<QString> phoneNumber;
    std::optional<QString> roleId;
    std::optional<QString> majorId;
    QDateTime createdAt;
    QDateTime updatedAt;
};

} // namespace velora::dev
