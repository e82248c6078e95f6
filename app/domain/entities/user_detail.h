#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// The signed-in user's profile.
struct UserDetail {
    QString userDetailId;
    QString userId;
    QString userDetailUuid;
    QString fullName;
    QString institutionName;
    std::optional<QDateTime> dateOfBirth;
    QString profilePicture; // a full image address, "" when the user has none
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;

    bool operator==(const UserDetail&) const = default;
};

} // namespace velora
