#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/bibliography.h"

#include <QJsonObject>

namespace velora {

// One entry of a book's bibliography.
struct BibliographyModel : Bibliography {
    // Fails with RecordReadError when the record breaks its reading rules.
    static BibliographyModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

} // namespace velora
