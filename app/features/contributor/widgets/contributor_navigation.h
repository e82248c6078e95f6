#pragma once

#include "data/models/contributor_model.h"

class QWidget;

namespace velora {

// Opens a contributor's details page from `from`: in place of the current page when `replace`
// is on, on top of it otherwise.
void openContributorDetails(const QWidget* from, const ContributorModel& contributor,
                            bool replace = false);

} // namespace velora
