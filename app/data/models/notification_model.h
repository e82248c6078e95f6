#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/notification.h"

#include <QJsonObject>

namespace velora {

// One notification of "/notification/getAll".
struct NotificationModel : Notification {
    // Fails with RecordReadError when the record breaks its reading rules.
    static NotificationModel fromJson(const QJsonObject& json);
    // "notification_id" ... "deleted_at", the eleven keys in reading order.
    OrderedJsonObject toJson() const;
};

} // namespace velora
