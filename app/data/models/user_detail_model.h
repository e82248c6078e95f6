#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/user_detail.h"

#include <QJsonObject>

namespace velora {

// The profile record of "/user-detail/findByUserId/".
struct UserDetailModel : UserDetail {
    // Fails with RecordReadError when the record breaks its reading rules.
    static UserDetailModel fromJson(const QJsonObject& json);
    // "user_detail_id" ... "deleted_at", the ten keys in reading order.
    OrderedJsonObject toJson() const;
};

} // namespace velora
