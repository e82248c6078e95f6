/*
 * Lists the main shell's four tabs. Each entry pairs a label and an icon asset with a factory that
 * makes a fresh page, and the list order is the order of the bottom bar and the indices that
 * MainView uses.
 */
#include "features/main/main_tab_pages.h"

#include "features/contributor/views/contributor_view.h"
#include "features/main/activity/views/activity_view.h"
#include "features/main/home/views/home_view.h"
#include "features/profile/profile_tab/views/profile_view.h"

namespace velora {

namespace {
// Every call of the returned function constructs a new Page, so switching tabs builds a fresh page
// instead of reusing an old one.
template <typename Page> std::function<QWidget*()> pageOf() {
    return []() -> QWidget* { return new Page; };
}
} // namespace

QList<MainTabPage> mainTabPages() {
    return {
        {QStringLiteral("Beranda"), QStringLiteral("assets/icons/menu/home.png"),
         pageOf<HomeView>()},
        {QStringLiteral("Aktivitas"), QStringLiteral("assets/icons/menu/activity.png"),
         pageOf<ActivityView>()},
        {QStringLiteral("Kontributor"), QStringLiteral("assets/icons/menu/contributor.png"),
         pageOf<ContributorView>()},
        {QStringLiteral("Profile"), QStringLiteral("assets/icons/menu/profile.png"),
         pageOf<ProfileView>()},
    };
}

} // namespace velora
