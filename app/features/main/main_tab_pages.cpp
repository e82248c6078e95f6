#include "features/main/main_tab_pages.h"

#include "core/routes/route_pages.h"
#include "features/contributor/views/contributor_view.h"
#include "features/main/profile/views/profile_view.h"

namespace velora {

namespace {
template <typename Page> std::function<QWidget*()> pageOf() {
    return []() -> QWidget* { return new Page; };
}
} // namespace

QList<MainTabPage> mainTabPages() {
    return {
        {QStringLiteral("Beranda"), QStringLiteral("assets/icons/menu/home.png"),
         pageOf<PageNotAvailableView>()},
        {QStringLiteral("Aktivitas"), QStringLiteral("assets/icons/menu/activity.png"),
         pageOf<PageNotAvailableView>()},
        {QStringLiteral("Kontributor"), QStringLiteral("assets/icons/menu/contributor.png"),
         pageOf<ContributorView>()},
        {QStringLiteral("Profile"), QStringLiteral("assets/icons/menu/profile.png"),
         pageOf<ProfileView>()},
    };
}

} // namespace velora
