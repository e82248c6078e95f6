/*
 * Reads a privacy record in which the text falls back to empty and the flag follows
 * RecordFields::activeFlag, so the number 1 and true count as active. toJson writes both keys back
 * in that order.
 */
#include "data/models/privacy_policy_model.h"

#include "data/models/json_reader.h"
#include "data/models/record_fields.h"

namespace velora {

PrivacyPolicyModel PrivacyPolicyModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("kebijakan privasi"));
    PrivacyPolicyModel policy;
    policy.privacyText = reader.stringOr("privacy_text", QString());
    policy.isActive = RecordFields::activeFlag(reader, "is_active");
    return policy;
}

OrderedJsonObject PrivacyPolicyModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("privacy_text"), privacyText},
        {QStringLiteral("is_active"), isActive},
    };
}

} // namespace velora
