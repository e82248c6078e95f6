#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velora {

// The signed-in user as the service describes it.
struct User {
    QString userId;
    QString userUuid;
    QString email;
    bool verifiedStatus = false;
    std::optional<QString> googleId;
    std::optional<QString> googleAvatar; // a full picture address
    std::optional<QString> googleName;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QString> phoneNumber;
    std::optional<QString> roleId;
    std::optional<QString> majorId; // none or "" means the user has no major yet
    std::optional<QDateTime> deletedAt;
    std::optional<QString> token; // the session token, only in sign-in replies
    QString firebaseCustomToken;  // kept from a code sign-in, used nowhere else

    bool hasMajor() const { return majorId.has_value() && !majorId->isEmpty(); }

    bool operator==(const User&) const = default;
};

} // namespace velora
