#pragma once

#include <QString>
#include <optional>

namespace velora {

// The fields of a user update (the chosen major).
struct UserRequest {
    std::optional<QString> roleId; // sent back as the user holds it
    QString majorId;
    QString verifiedStatus; // "1" for a verified user, "0" otherwise

    bool operator==(const UserRequest&) const = default;
};

} // namespace velora
