/*
 * Converts accounts to and from JSON. userRecord builds the reply form with snake_case keys, and
 * stored adds the password hash to that same object. fromStored reads the stored form back, checks
 * each field in turn and reports the first problem through the error string. The Google fields and
 * deleted_at are always written as null and are never read back.
 */
#include "accounts/account_json.h"

#include "accounts/password_hasher.h"
#include "core/identifier_rules.h"
#include "core/iso_time.h"

namespace velora::dev {

namespace {

// An absent optional becomes JSON null rather than a missing key, so every record carries the same
// set of keys.
QJsonValue optionalText(const std::optional<QString>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// A missing key and a null value both clear the output and succeed. Any non-string value fails and
// leaves the output untouched.
bool readOptionalText(const QJsonObject& object, const QString& key, std::optional<QString>* out) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        out->reset();
        return true;
    }
    if (!value.isString()) {
        return false;
    }
    *out = value.toString();
    return true;
}

} // namespace

QJsonObject AccountJson::userRecord(const Account& account) {
    return QJsonObject{
        {QStringLiteral("user_id"), account.userId},
        {QStringLiteral("user_uuid"), account.userUuid},
        {QStringLiteral("email"), account.email},
        {QStringLiteral("verified_status"), account.verified},
        {QStringLiteral("google_id"), QJsonValue::Null},
        {QStringLiteral("google_avatar"), QJsonValue::Null},
        {QStringLiteral("google_name"), QJsonValue::Null},
        {QStringLiteral("phone_number"), optionalText(account.phoneNumber)},
        {QStringLiteral("role_id"), optionalText(account.roleId)},
        {QStringLiteral("major_id"), optionalText(account.majorId)},
        {QStringLiteral("created_at"), toIsoUtc(account.createdAt)},
        {QStringLiteral("updated_at"), toIsoUtc(account.updatedAt)},
        {QStringLiteral("deleted_at"), QJsonValue::Null},
    };
}

QJsonObject AccountJson::stored(const Account& account) {
    QJsonObject object = userRecord(account);
    object.insert(QStringLiteral("password_hash"), account.passwordHash);
    return object;
}

// Every field is read up front with toString, which turns a missing or non-string value into empty
// text, so the checks below see empty strings rather than absent keys.
std::optional<Account> AccountJson::fromStored(const QJsonObject& object, QString* error) {
    Account account;
    account.userId = object.value(QStringLiteral("user_id")).toString();
    account.userUuid = object.value(QStringLiteral("user_uuid")).toString();
    account.email = object.value(QStringLiteral("email")).toString();
    account.passwordHash = object.value(QStringLiteral("password_hash")).toString();
    const QJsonValue verified = object.value(QStringLiteral("verified_status"));
    const auto created = fromIso(object.value(QStringLiteral("created_at")).toString());
    const auto updated = fromIso(object.value(QStringLiteral("updated_at")).toString());

    // Each failure is labelled with the e-mail as read before any check, so the label is empty
    // when the e-mail itself is absent.
    auto fail = [&](const QString& what) {
        *error = QStringLiteral("user \"%1\": %2").arg(account.email, what);
        return std::nullopt;
    };
    if (!isCanonicalDecimal(account.userId)) {
        return fail(QStringLiteral("\"user_id\" must be a decimal string"));
    }
    if (!isUrlSafe(account.userUuid)) {
        return fail(QStringLiteral("\"user_uuid\" must be letters, digits and \"-\""));
    }
    if (!account.email.contains(u'@')) {
        return fail(QStringLiteral("\"email\" is missing"));
    }
    if (!PasswordHasher::isWellFormed(account.passwordHash)) {
        return fail(QStringLiteral("\"password_hash\" is not a PBKDF2 hash"));
    }
    // verified_status must be a real JSON boolean, because toBool alone would quietly read a
    // string or number as false.
    if (!verified.isBool()) {
        return fail(QStringLiteral("\"verified_status\" must be a boolean"));
    }
    account.verified = verified.toBool();
    // The || chain stops at the first bad field, so later optional fields keep their default
    // value, but the whole account is discarded on failure anyway.
    if (!readOptionalText(object, QStringLiteral("phone_number"), &account.phoneNumber) ||
        !readOptionalText(object, QStringLiteral("role_id"), &account.roleId) ||
        !readOptionalText(object, QStringLiteral("major_id"), &account.majorId)) {
        return fail(QStringLiteral("\"phone_number\", \"role_id\" and \"major_id\" must be "
                                   "strings or null"));
    }
    // Both timestamps are parsed before the checks but tested last, so an id, hash or flag error
    // is reported ahead of a bad time.
    if (!created || !updated) {
        return fail(QStringLiteral("\"created_at\" and \"updated_at\" must be ISO times"));
    }
    account.createdAt = *created;
    account.updatedAt = *updated;
    return account;
}

} // namespace velora::dev
