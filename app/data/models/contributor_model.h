#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/contributor.h"

#include <QJsonObject>

namespace velora {

// A contributor record of the service.
struct ContributorModel : Contributor {
    // Text keys default to "", "is_active" to false; a value of another JSON type (an id sent
    // as a number) fails with RecordReadError.
    static ContributorModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

} // namespace velora
