/*
 * Reads and writes one terms-and-conditions record. A missing text becomes empty rather than
 * failing, and toJson writes back the same three keys.
 */
#include "data/models/term_and_condition_model.h"

#include "data/models/json_reader.h"
#include "data/models/record_fields.h"

namespace velora {

TermAndConditionModel TermAndConditionModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("syarat dan ketentuan"));
    TermAndConditionModel terms;
    terms.termText = reader.stringOr("term_text", QString());
    terms.conditionText = reader.stringOr("condition_text", QString());
    // The active flag goes through the shared RecordFields rule instead of a plain read, so every
    // record that uses it reads "is_active" the same way.
    terms.isActive = RecordFields::activeFlag(reader, "is_active");
    return terms;
}

OrderedJsonObject TermAndConditionModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("term_text"), termText},
        {QStringLiteral("condition_text"), conditionText},
        {QStringLiteral("is_active"), isActive},
    };
}

} // namespace velora
