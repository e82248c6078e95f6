/*
 * Builds the password-change body in a fixed key order, adding "current_password" only when a
 * current password is set.
 */
#include "data/models/password_update_model.h"

namespace velora {

OrderedJsonObject PasswordUpdateModel::toJson() const {
    OrderedJsonObject body;
    if (currentPassword) {
        body.insert(QStringLiteral("current_password"), *currentPassword);
    }
    body.insert(QStringLiteral("password"), password);
    body.insert(QStringLiteral("password_confirmation"), passwordConfirmation);
    body.insert(QStringLiteral("reset_password"), resetPassword);
    return body;
}

} // namespace velora
