#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/contributor_detail.h"

#include <QJsonObject>

namespace velora {

// A detail record of one contributor.
struct ContributorDetailModel : ContributorDetail {
    // Text keys default to "", "is_active" to false; a value of another JSON type fails with
    // RecordReadError.
    static ContributorDetailModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

} // namespace velora
