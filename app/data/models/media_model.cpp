/*
 * Reads a banner record in which most fields fall back to empty text, 0 or false, while both the
 * creation and update times are required. toJson writes it back with the same fifteen keys in the
 * same order. Times are written by the local isoText, which converts every time to UTC.
 */
#include "data/models/media_model.h"

#include "data/models/json_reader.h"

namespace velora {

namespace {

// Unlike RecordFields::isoText, this converts a local time to UTC. A time read without a zone is
// therefore written back with "Z", its clock reading shifted by the machine's offset.
QString isoText(const QDateTime& moment) {
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

MediaModel MediaModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("banner"));
    MediaModel media;
    media.mediaId = reader.stringOr("media_id", QString());
    media.createdById = reader.stringOr("created_by_id", QString());
    media.mediaUuid = reader.stringOr("media_uuid", QString());
    media.mediaTitle = reader.stringOr("media_title", QString());
    media.mediaDescription = reader.stringOr("media_description", QString());
    media.mediaThumbnail = reader.stringOr("media_thumbnail", QString());
    media.mediaSourceUrl = reader.stringOr("media_source_url", QString());
    media.mediaType = reader.stringOr("media_type", QString());
    media.mediaFormat = reader.stringOr("media_format", QString());
    media.directUrl = reader.stringOr("direct_url", QString());
    // Absent or null gives 0; a fraction or a text such as "3" fails the record.
    media.indexNumber = reader.optionalInteger("index_number").value_or(0);
    media.isActive = reader.boolOr("is_active", false);
    media.createdAt = reader.strictDateTime("created_at");
    media.updatedAt = reader.strictDateTime("updated_at");
    // A string that is no time gives none, while a number fails the record.
    media.deletedAt = reader.lenientDateTime("deleted_at");
    return media;
}

OrderedJsonObject MediaModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("media_id"), mediaId},
        {QStringLiteral("created_by_id"), createdById},
        {QStringLiteral("media_uuid"), mediaUuid},
        {QStringLiteral("media_title"), mediaTitle},
        {QStringLiteral("media_description"), mediaDescription},
        {QStringLiteral("media_thumbnail"), mediaThumbnail},
        {QStringLiteral("media_source_url"), mediaSourceUrl},
        {QStringLiteral("media_type"), mediaType},
        {QStringLiteral("media_format"), mediaFormat},
        {QStringLiteral("direct_url"), directUrl},
        {QStringLiteral("index_number"), indexNumber},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("created_at"), isoText(createdAt)},
        {QStringLiteral("updated_at"), isoText(updatedAt)},
        {QStringLiteral("deleted_at"),
         deletedAt ? QJsonValue(isoText(*deletedAt)) : QJsonValue(QJsonValue::Null)},
    };
}

} // namespace velora
