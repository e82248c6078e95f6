/*
 * Reads a notification record by the same rules as the banner record. Text fields fall back to
 * empty, the index to 0 and the flag to false, while "created_at" and "updated_at" must be
 * readable ISO-8601 strings. toJson writes the eleven keys in reading order. Its times go through
 * RecordFields, which keeps each time's own spec, so a local time read without a zone is written
 * back without one.
 */
#include "data/models/notification_model.h"

#include "data/models/json_reader.h"
#include "data/models/record_fields.h"

namespace velora {

NotificationModel NotificationModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("notifikasi"));
    NotificationModel notification;
    notification.notificationId = reader.stringOr("notification_id", QString());
    notification.createdBy = reader.stringOr("created_by", QString());
    notification.notificationUuid = reader.stringOr("notification_uuid", QString());
    notification.notificationTitle = reader.stringOr("notification_title", QString());
    notification.notificationBody = reader.stringOr("notification_body", QString());
    notification.directUrl = reader.stringOr("direct_url", QString());
    notification.indexNumber = reader.optionalInteger("index_number").value_or(0);
    notification.isActive = reader.boolOr("is_active", false);
    notification.createdAt = reader.strictDateTime("created_at");
    notification.updatedAt = reader.strictDateTime("updated_at");
    // An unparsable "deleted_at" string reads as none, which toJson then writes as null.
    notification.deletedAt = reader.lenientDateTime("deleted_at");
    return notification;
}

OrderedJsonObject NotificationModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("notification_id"), notificationId},
        {QStringLiteral("created_by"), createdBy},
        {QStringLiteral("notification_uuid"), notificationUuid},
        {QStringLiteral("notification_title"), notificationTitle},
        {QStringLiteral("notification_body"), notificationBody},
        {QStringLiteral("direct_url"), directUrl},
        {QStringLiteral("index_number"), indexNumber},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("created_at"), RecordFields::isoText(createdAt)},
        {QStringLiteral("updated_at"), RecordFields::isoText(updatedAt)},
        {QStringLiteral("deleted_at"), RecordFields::isoValue(deletedAt)},
    };
}

} // namespace velora
