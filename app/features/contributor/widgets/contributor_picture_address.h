#pragma once

#include "data/models/contributor_model.h"

#include <QString>
#include <optional>

namespace velora {

// Where a contributor's profile picture is loaded from (the stored-picture rule with the
// contributors' folder); none without a picture name.
std::optional<QString> contributorPictureAddress(const ContributorModel& contributor);

} // namespace velora
