/*
 * Maps a contributor record between JSON and ContributorModel. Both methods use the same nine keys
 * in the same order, with no times and no nested records.
 */
#include "data/models/contributor_model.h"

#include "data/models/json_reader.h"

namespace velora {

ContributorModel ContributorModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("kontributor"));
    ContributorModel contributor;
    // The ids are kept as text and each falls back to an empty QString, as do the other text keys;
    // only is_active, below, is a bool, with false as its fallback.
    contributor.bookContributorId = reader.stringOr("book_contributor_id", QString());
    contributor.majorId = reader.stringOr("major_id", QString());
    contributor.bookId = reader.stringOr("book_id", QString());
    contributor.bookContributorType = reader.stringOr("book_contributor_type", QString());
    contributor.bookContributorRole = reader.stringOr("book_contributor_role", QString());
    contributor.fullName = reader.stringOr("full_name", QString());
    contributor.biography = reader.stringOr("biography", QString());
    contributor.profilePicture = reader.stringOr("profile_picture", QString());
    contributor.isActive = reader.boolOr("is_active", false);
    return contributor;
}

// Each field is written as it is held, so an id that was missing goes out as an empty string, not
// as null.
OrderedJsonObject ContributorModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("book_contributor_id"), bookContributorId},
        {QStringLiteral("major_id"), majorId},
        {QStringLiteral("book_id"), bookId},
        {QStringLiteral("book_contributor_type"), bookContributorType},
        {QStringLiteral("book_contributor_role"), bookContributorRole},
        {QStringLiteral("full_name"), fullName},
        {QStringLiteral("biography"), biography},
        {QStringLiteral("profile_picture"), profilePicture},
        {QStringLiteral("is_active"), isActive},
    };
}

} // namespace velora
