#pragma once

#include "domain/entities/user_check_pass.h"

#include <QJsonObject>

namespace velora {

// The password check of "/user/findById/".
struct UserCheckPassModel : UserCheckPass {
    // "user_id" must be a JSON string (its value is not kept); fails with RecordReadError
    // otherwise.
    static UserCheckPassModel fromJson(const QJsonObject& json);
};

} // namespace velora
