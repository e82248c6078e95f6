#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/privacy_policy.h"

#include <QJsonObject>

namespace velora {

// One record of "/privacy/getAll".
struct PrivacyPolicyModel : PrivacyPolicy {
    static PrivacyPolicyModel fromJson(const QJsonObject& json);
    // "privacy_text", "is_active".
    OrderedJsonObject toJson() const;
};

} // namespace velora
