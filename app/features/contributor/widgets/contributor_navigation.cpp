/*
 * Opens a contributor's details route through the Navigator found from the widget, either
 * replacing the current route or pushing on top of it; with no navigator it does nothing.
 */
#include "features/contributor/widgets/contributor_navigation.h"

#include "core/routes/app_routes.h"
#include "core/ui/navigator.h"

namespace velora {

void openContributorDetails(const QWidget* from, const ContributorModel& contributor,
                            bool replace) {
    Navigator* navigator = Navigator::of(from);
    if (!navigator) {
        return;
    }
    if (replace) {
        navigator->pushReplacementNamed(AppRoutes::contributorDetails, contributor);
    } else {
        navigator->pushNamed(AppRoutes::contributorDetails, contributor);
    }
}

} // namespace velora
