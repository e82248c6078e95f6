/*
 * Builds the table from route name to page builder once, on first use, and looks names up in it.
 * Each builder takes the route settings and returns a new widget. That widget is a fixed page, the
 * not-available page, or, for routes that need a record, a page built from the argument when the
 * argument holds that type. A name absent from the table is logged and gets the not-available
 * page.
 */
#include "core/routes/app_routes.h"

#include "core/routes/route_pages.h"
#include "data/models/user_model.h"
#include "features/auth/views/auth_view.h"
#include "features/onboarding/views/onboarding_view.h"
#include "splash/splash_view.h"

#include <QDebug>

namespace velora {

namespace {

template <typename Page>
AppRoutes::Builder page() {
    return [](const RouteSettings&) -> QWidget* { return new Page; };
}

AppRoutes::Builder notBuiltYet() {
    return [](const RouteSettings&) -> QWidget* { return new PageNotAvailableView; };
}

// A route whose page needs a record of type Arg; anything else shows the error text.
template <typename Arg>
AppRoutes::Builder withRecord(QString errorText, std::function<QWidget*(const Arg&)> build) {
    // The error text and build function are captured by value so the builder outlives this call.
    // argumentAs succeeds only when the std::any holds exactly Arg, so a pointer to the record, or
    // a record inside an ArgumentMap, gives the error page.
    return [errorText, build](const RouteSettings& settings) -> QWidget* {
        if (const Arg* record = AppRoutes::argumentAs<Arg>(settings.argument)) {
            return build(*record);
        }
        return new RouteErrorPage(errorText);
    };
}

const QString kUserMissing = QStringLiteral("Error: Data user tidak ditemukan.");

// Lookup takes the first entry with a matching name, so only the first of any repeated name is
// ever built.
QList<AppRoutes::Route> buildTable() {
    return {
        {AppRoutes::splash, page<SplashView>()},
        {AppRoutes::main, notBuiltYet()},
        {AppRoutes::onboarding, page<OnboardingView>()},
        {AppRoutes::auth, [](const RouteSettings&) -> QWidget* { return new AuthView(0); }},
        {AppRoutes::notification, notBuiltYet()},
        {AppRoutes::notificationDetail, notBuiltYet()},
        {AppRoutes::search, notBuiltYet()},
        {AppRoutes::book, notBuiltYet()},
        {AppRoutes::bookCategory, notBuiltYet()},
        {AppRoutes::bookCategorySearch, notBuiltYet()},
        {AppRoutes::bookCategoryDetail, notBuiltYet()},
        {AppRoutes::bookTable, notBuiltYet()},
        {AppRoutes::bookContent, notBuiltYet()},
        {AppRoutes::exam, notBuiltYet()},
        {AppRoutes::examCbt, notBuiltYet()},
        {AppRoutes::contributorDetails, notBuiltYet()},
        {AppRoutes::contributorSearch, notBuiltYet()},
        {AppRoutes::contributorAll, notBuiltYet()},
        {AppRoutes::examCbtHistory, notBuiltYet()},
        {AppRoutes::profileEdit,
         withRecord<UserModel>(kUserMissing, [](const UserModel&) -> QWidget* { return new PageNotAvailableView; })},
        {AppRoutes::profileTerm, notBuiltYet()},
        {AppRoutes::profilePrivacy, notBuiltYet()},
        {AppRoutes::profileChangePass,
         withRecord<UserModel>(kUserMissing, [](const UserModel&) -> QWidget* { return new PageNotAvailableView; })},
        {AppRoutes::profileBugReport,
         withRecord<UserModel>(kUserMissing, [](const UserModel&) -> QWidget* { return new PageNotAvailableView; })},
        {AppRoutes::profileChangeNoWA, notBuiltYet()},
    };
}

} // namespace

const QList<AppRoutes::Route>& AppRoutes::routes() {
    // A function-local static is built once, on the first call even across threads, and then
    // shared by every lookup.
    static const QList<Route> table = buildTable();
    return table;
}

QWidget* AppRoutes::build(const RouteSettings& settings) {
    for (const Route& route : routes()) {
        // Names are compared exactly, so "/auth/" does not match "/auth".
        if (route.name == settings.name) {
            return route.build(settings);
        }
    }
    qWarning().noquote() << "No page for route" << settings.name;
    return new PageNotAvailableView;
}

} // namespace velora
