/*
 * Reads a user's profile record and writes it back under the same ten keys. The text fields fall
 * back to empty. The two optional dates may be absent, while the created and updated times are
 * read with the strict date-time rule.
 */
#include "data/models/user_detail_model.h"

#include "data/models/json_reader.h"
#include "data/models/record_fields.h"

namespace velora {

UserDetailModel UserDetailModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("detail pengguna"));
    UserDetailModel detail;
    detail.userDetailId = reader.stringOr("user_detail_id", QString());
    detail.userId = reader.stringOr("user_id", QString());
    detail.userDetailUuid = reader.stringOr("user_detail_uuid", QString());
    detail.fullName = reader.stringOr("full_name", QString());
    detail.institutionName = reader.stringOr("institution_name", QString());
    // Birth date and deletion date go through the shared optional rule, so a missing value is kept
    // as none rather than failing the record.
    detail.dateOfBirth = RecordFields::optionalStrictDate(reader, "date_of_birth");
    detail.profilePicture = reader.stringOr("profile_picture", QString());
    // Unlike the optional dates, both timestamps are read with the strict date-time rule.
    detail.createdAt = reader.strictDateTime("created_at");
    detail.updatedAt = reader.strictDateTime("updated_at");
    detail.deletedAt = RecordFields::optionalStrictDate(reader, "deleted_at");
    return detail;
}

OrderedJsonObject UserDetailModel::toJson() const {
    // Optional dates are written through isoValue and the two required timestamps through isoText,
    // so the output keeps the distinction between a missing date and a present one.
    return OrderedJsonObject{
        {QStringLiteral("user_detail_id"), userDetailId},
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("user_detail_uuid"), userDetailUuid},
        {QStringLiteral("full_name"), fullName},
        {QStringLiteral("institution_name"), institutionName},
        {QStringLiteral("date_of_birth"), RecordFields::isoValue(dateOfBirth)},
        {QStringLiteral("profile_picture"), profilePicture},
        {QStringLiteral("created_at"), RecordFields::isoText(createdAt)},
        {QStringLiteral("updated_at"), RecordFields::isoText(updatedAt)},
        {QStringLiteral("deleted_at"), RecordFields::isoValue(deletedAt)},
    };
}

} // namespace velora
