#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/media.h"

#include <QJsonObject>

namespace velora {

// A banner record of the service.
struct MediaModel : Media {
    // Text keys default to "", "index_number" to 0, "is_active" to false; a value of another
    // JSON type, or a missing or unparsable "created_at"/"updated_at", fails with
    // RecordReadError. A "deleted_at" text that is no time reads as none.
    static MediaModel fromJson(const QJsonObject& json);
    // The fifteen keys in reading order; times as ISO-8601 text, "deleted_at" null when none.
    OrderedJsonObject toJson() const;
};

} // namespace velora
