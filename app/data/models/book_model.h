#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/book.h"

#include <QJsonObject>

namespace velora {

// A book of the catalogue.
struct BookModel : Book {
    // Fails with RecordReadError when the record breaks its reading rules.
    static BookModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    bool operator==(const BookModel&) const = default;
};

} // namespace velora
