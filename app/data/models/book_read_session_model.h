#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/book_read_session.h"

#include <QJsonObject>

namespace velora {

// The student's reading session of one book.
struct BookReadSessionModel : BookReadSession {
    // Fails with RecordReadError when the record breaks its reading rules.
    static BookReadSessionModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    bool operator==(const BookReadSessionModel&) const = default;
};

} // namespace velora
