#pragma once

#include "core/network/api_client.h"
#include "data/models/ordered_json_object.h"
#include "domain/entities/user.h"
#include "domain/entities/user_request.h"

#include <QByteArray>
#include <QJsonObject>

namespace velora {

// The user record of the service and of the secure store ("user_data").
struct UserModel : User {
    // Reads a record; fails with RecordReadError when it breaks the reading rules.
    static UserModel fromJson(const QJsonObject& json);
    // Decodes JSON text holding one record (what "user_data" stores) and reads it.
    static UserModel fromJsonText(const QByteArray& text);

    // "user_id", "user_uuid", "email", ... "firebase_custom_token", in that order.
    OrderedJsonObject toJson() const;
};

// The body of a user update.
struct UserRequestModel : UserRequest {
    // "major_id", "role_id", "verified_status"; a role id that is none goes out as "".
    FormFields toFormData() const;
};

} // namespace velora
