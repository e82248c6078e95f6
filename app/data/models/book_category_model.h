#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/book_category.h"

#include <QJsonObject>

namespace velora {

// A category of books within a major.
struct BookCategoryModel : BookCategory {
    // Fails with RecordReadError when the record breaks its reading rules.
    static BookCategoryModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    bool operator==(const BookCategoryModel&) const = default;
};

} // namespace velora
