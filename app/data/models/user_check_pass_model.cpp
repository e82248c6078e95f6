/*
 * Reads the password-check record and keeps only its password, which is empty when the key is
 * missing.
 */
#include "data/models/user_check_pass_model.h"

#include "data/models/json_reader.h"

namespace velora {

UserCheckPassModel UserCheckPassModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("cek password"));
    // The result is dropped; the call exists only to fail the read when "user_id" is missing or is
    // not a string.
    reader.requireString("user_id");
    UserCheckPassModel check;
    check.password = reader.stringOr("password", QString());
    return check;
}

} // namespace velora
