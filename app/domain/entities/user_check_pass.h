#pragma once

#include <QString>

namespace velora {

// Whether an account has a password; only the emptiness of `password` means anything.
struct UserCheckPass {
    QString password;

    bool hasPassword() const { return !password.isEmpty(); }

    bool operator==(const UserCheckPass&) const = default;
};

} // namespace velora
