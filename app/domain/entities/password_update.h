#pragma once

#include <QString>
#include <optional>

namespace velora {

// What a password change sends.
struct PasswordUpdate {
    std::optional<QString> currentPassword; // none: no current password is sent
    QString password;
    QString passwordConfirmation;
    bool resetPassword = false;

    bool operator==(const PasswordUpdate&) const = default;
};

} // namespace velora
