#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/term_and_condition.h"

#include <QJsonObject>

namespace velora {

// One record of "/term-condition/getAll".
struct TermAndConditionModel : TermAndCondition {
    static TermAndConditionModel fromJson(const QJsonObject& json);
    // "term_text", "condition_text", "is_active".
    OrderedJsonObject toJson() const;
};

} // namespace velora
