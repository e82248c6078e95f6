/*
 * Converts user details to and from their JSON record. record writes every field, with
 * date_of_birth as an ISO date or null and deleted_at always null. fromRecord reads a record back,
 * checks the ids, the uuid, the birth date and the timestamps, and stops at the first problem with
 * a message naming the detail id.
 */
#include "accounts/user_detail_json.h"

#include "core/identifier_rules.h"
#include "core/iso_time.h"

namespace velora::dev {

QJsonObject UserDetailJson::record(const UserDetail& detail) {
    return QJsonObject{
        {QStringLiteral("user_detail_id"), detail.detailId},
        {QStringLiteral("user_id"), detail.userId},
        {QStringLiteral("user_detail_uuid"), detail.detailUuid},
        {QStringLiteral("full_name"), detail.fullName},
        {QStringLiteral("institution_name"), detail.institutionName},
        {QStringLiteral("date_of_birth"),
         detail.dateOfBirth ? QJsonValue(detail.dateOfBirth->toString(Qt::ISODate))
                            : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("profile_picture"), detail.profilePicture},
        {QStringLiteral("created_at"), toIsoUtc(detail.createdAt)},
        {QStringLiteral("updated_at"), toIsoUtc(detail.updatedAt)},
        {QStringLiteral("deleted_at"), QJsonValue::Null},
    };
}

// full_name, institution_name and profile_picture are taken with toString, so a missing or
// non-string value becomes empty text without any error.
std::optional<UserDetail> UserDetailJson::fromRecord(const QJsonObject& object, QString* error) {
    UserDetail detail;
    detail.detailId = object.value(QStringLiteral("user_detail_id")).toString();
    detail.userId = object.value(QStringLiteral("user_id")).toString();
    detail.detailUuid = object.value(QStringLiteral("user_detail_uuid")).toString();
    detail.fullName = object.value(QStringLiteral("full_name")).toString();
    detail.institutionName = object.value(QStringLiteral("institution_name")).toString();
    detail.profilePicture = object.value(QStringLiteral("profile_picture")).toString();
    const QJsonValue birth = object.value(QStringLiteral("date_of_birth"));
    const auto created = fromIso(object.value(QStringLiteral("created_at")).toString());
    const auto updated = fromIso(object.value(QStringLiteral("updated_at")).toString());

    // The message uses the detail id as read, which is empty when user_detail_id is missing.
    auto fail = [&](const QString& what) {
        *error = QStringLiteral("user detail \"%1\": %2").arg(detail.detailId, what);
        return std::nullopt;
    };
    if (!isCanonicalDecimal(detail.detailId) || !isCanonicalDecimal(detail.userId)) {
        return fail(QStringLiteral("\"user_detail_id\" and \"user_id\" must be decimal strings"));
    }
    if (!isUrlSafe(detail.detailUuid)) {
        return fail(QStringLiteral("\"user_detail_uuid\" must be letters, digits and \"-\""));
    }
    // A string must parse as an ISO date such as 2001-07-15. Null or an absent key leaves
    // dateOfBirth empty, and any other JSON type, such as a number, is refused.
    if (birth.isString()) {
        const QDate date = QDate::fromString(birth.toString(), Qt::ISODate);
        if (!date.isValid()) {
            return fail(QStringLiteral("\"date_of_birth\" must be yyyy-MM-dd"));
        }
        detail.dateOfBirth = date;
    } else if (!birth.isNull() && !birth.isUndefined()) {
        return fail(QStringLiteral("\"date_of_birth\" must be a string or null"));
    }
    // The timestamps are tested last, so an id, uuid or birth-date error is reported first.
    if (!created || !updated) {
        return fail(QStringLiteral("\"created_at\" and \"updated_at\" must be ISO times"));
    }
    detail.createdAt = *created;
    detail.updatedAt = *updated;
    return detail;
}

} // namespace velora::dev
