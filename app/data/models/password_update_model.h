#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/password_update.h"

namespace velora {

// The body of "/user/updatePassword/".
struct PasswordUpdateModel : PasswordUpdate {
    // "current_password" (only when given), "password", "password_confirmation",
    // "reset_password" (a JSON boolean), in that order.
    OrderedJsonObject toJson() const;
};

} // namespace velora
