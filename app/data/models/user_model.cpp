/*
 * Reads a user record from service replies or from the stored "user_data" text and writes it back
 * as JSON. fromJson accepts each field under both a camelCase and a snake_case key, and toJson
 * writes only snake_case, so stored output reads back through the same path. fromJsonText adds the
 * parse and object checks needed for stored text. UserRequestModel turns an update request into
 * form fields.
 */
#include "data/models/user_model.h"

#include "data/models/json_reader.h"
#include "data/models/record_read_error.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace velora {

namespace {

// An absent value is written as JSON null rather than being left out, so toJson always writes all
// fifteen keys.
QJsonValue optionalValue(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// UTC with milliseconds, which the reader parses back to the same instant.
QString isoText(const QDateTime& moment) {
    // Converting to UTC first means a local 10:00 at UTC+7 is written as 03:00 with milliseconds
    // and a trailing Z.
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

UserModel UserModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("pengguna"));
    UserModel user;
    // The service always sends an id; a record without one cannot be used in any request.
    user.userId = reader.requireText({"userId", "user_id"});
    user.userUuid = reader.stringOr({"userUuid", "user_uuid"}, QString());
    user.email = reader.requireString("email");
    // A missing verification flag reads as not verified.
    user.verifiedStatus = reader.boolOr({"verifiedStatus", "verified_status"}, false);
    user.googleId = reader.optionalString({"googleId", "google_id"});
    user.googleAvatar = reader.optionalString({"googleAvatar", "google_avatar"});
    user.googleName = reader.optionalString({"googleName", "google_name"});
    user.createdAt = reader.strictDateTime({"createdAt", "created_at"});
    user.updatedAt = reader.strictDateTime({"updatedAt", "updated_at"});
    user.phoneNumber = reader.optionalString({"phoneNumber", "phone_number"});
    user.roleId = reader.optionalText({"roleId", "role_id"});
    user.majorId = reader.optionalText({"majorId", "major_id"});
    // The deletion time uses the lenient date-time rule, unlike the two strict timestamps above.
    user.deletedAt = reader.lenientDateTime({"deletedAt", "deleted_at"});
    user.token = reader.optionalString("token");
    user.firebaseCustomToken =
        reader.stringOr({"firebaseCustomToken", "firebase_custom_token"}, QString());
    return user;
}

// Each of the two checks has its own message, so a caller can tell text that is not JSON from JSON
// that holds no object; valid text such as "[]" fails the second check.
UserModel UserModel::fromJsonText(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // The parser's own error text is added to the message through the %1 placeholder.
    if (error.error != QJsonParseError::NoError) {
        throw RecordReadError(
            QStringLiteral("Data pengguna tidak valid: bukan JSON (%1)").arg(error.errorString()));
    }
    if (!document.isObject()) {
        throw RecordReadError(QStringLiteral("Data pengguna tidak valid: bukan object JSON"));
    }
    return fromJson(document.object());
}

// An absent deletion time is written as null; a present one uses the same UTC text as the other
// timestamps.
OrderedJsonObject UserModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("user_uuid"), userUuid},
        {QStringLiteral("email"), email},
        {QStringLiteral("verified_status"), verifiedStatus},
        {QStringLiteral("google_id"), optionalValue(googleId)},
        {QStringLiteral("google_avatar"), optionalValue(googleAvatar)},
        {QStringLiteral("google_name"), optionalValue(googleName)},
        {QStringLiteral("created_at"), isoText(createdAt)},
        {QStringLiteral("updated_at"), isoText(updatedAt)},
        {QStringLiteral("phone_number"), optionalValue(phoneNumber)},
        {QStringLiteral("role_id"), optionalValue(roleId)},
        {QStringLiteral("major_id"), optionalValue(majorId)},
        {QStringLiteral("deleted_at"),
         deletedAt ? QJsonValue(isoText(*deletedAt)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("token"), optionalValue(token)},
        {QStringLiteral("firebase_custom_token"), firebaseCustomToken},
    };
}

// The form body for a user update. The major id is sent as it is, while a role id that is none is
// sent as an empty string.
FormFields UserRequestModel::toFormData() const {
    return {
        {QStringLiteral("major_id"), majorId},
        {QStringLiteral("role_id"), roleId.value_or(QString())},
        {QStringLiteral("verified_status"), verifiedStatus},
    };
}

} // namespace velora
