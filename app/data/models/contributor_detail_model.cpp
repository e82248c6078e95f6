/*
 * Reads and writes one detail record of a contributor. It has no times, so every key is a text or
 * a bool, and each key has a fallback.
 */
#include "data/models/contributor_detail_model.h"

#include "data/models/json_reader.h"

namespace velora {

ContributorDetailModel ContributorDetailModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("detail kontributor"));
    ContributorDetailModel detail;
    // Because each read has a fallback, an empty object yields a detail with empty texts and
    // isActive false. toJson then writes those values out rather than leaving the keys away.
    detail.bookContributorDetailId = reader.stringOr("book_contributor_detail_id", QString());
    detail.bookContributorId = reader.stringOr("book_contributor_id", QString());
    detail.detailType = reader.stringOr("detail_type", QString());
    detail.detailTitle = reader.stringOr("detail_title", QString());
    detail.detailDescription = reader.stringOr("detail_description", QString());
    detail.isActive = reader.boolOr("is_active", false);
    return detail;
}

OrderedJsonObject ContributorDetailModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("book_contributor_detail_id"), bookContributorDetailId},
        {QStringLiteral("book_contributor_id"), bookContributorId},
        {QStringLiteral("detail_type"), detailType},
        {QStringLiteral("detail_title"), detailTitle},
        {QStringLiteral("detail_description"), detailDescription},
        {QStringLiteral("is_active"), isActive},
    };
}

} // namespace velora
