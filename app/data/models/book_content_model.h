#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/book_content.h"

#include <QJsonObject>

namespace velora {

// One page of a book's text.
struct BookContentModel : BookContent {
    // Fails with RecordReadError when the record breaks its reading rules.
    static BookContentModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

} // namespace velora
