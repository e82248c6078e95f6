#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/major.h"

#include <QJsonObject>

namespace velora {

// One study programme of the major list.
struct MajorModel : Major {
    // All six keys are required; a missing or null one fails with
    // "Major JSON tidak lengkap atau mengandung null:\n" + the object's JSON text.
    static MajorModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

} // namespace velora
