/*
 * Drives the signed-in shell against a service reached through a fault proxy, makes chosen
 * requests answer with errors, and saves window pictures of the failure states in both themes.
 * init builds a fresh proxy and starts the service behind it for every test. cleanup closes the
 * shell and drops the proxy and service, so no fault rule outlives its test. The first test fails
 * every catalogue request before the shell opens. The second lets the contributors load first,
 * then fails only their refresh.
 */
#include "core/async/fire_and_forget.h"
#include "features/contributor/views/contributor_view.h"
#include "features/main/home/views/home_view.h"
#include "features/search/views/search_view.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "presentation/widgets/refresh_failed_bar.h"
#include "support/client_requests.h"
#include "support/fault_proxy.h"
#include "support/main_shell_fixture.h"

#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

// Once failTheCatalogue runs, each of these GET paths answers 503, so no catalogue list can load.
const QStringList kCataloguePaths{
    "/api/book-category/getAll",
    "/api/book/findByMajorId/*",
    "/api/book-read-session/findByUserId/*",
    "/api/exam/findByMajorId/*",
    "/api/exam-session/getAll",
    "/api/exam-submission/findByUserId/*",
};

} // namespace

// Pictures of the pages whose lists could not be loaded, light and dark, for a person to look
// at: the failure in words with "Coba Lagi", and rows kept after a failed refresh.
class ScreenshotTourFailures : public QObject {
    Q_OBJECT

    MainShellFixture fixture;
    // Held by pointer so init can build a new proxy for each test and cleanup can destroy it.
    std::unique_ptr<FaultProxy> faults;

    void failTheCatalogue() {
        for (const QString& path : kCataloguePaths) {
            // A 503 status with a JSON body carrying a message, so the client gets a server error
            // with text rather than a lost connection.
            faults->add(FaultRule::answer("GET", path, 503, R"({"message":"down"})"));
        }
    }

    // The picture in the light theme and in the dark one.
    void saveBoth(const QString& name) {
        // Waits for the client to go quiet before the light picture, so no request is still in
        // flight when it is taken.
        QVERIFY(waitClientQuiet());
        QVERIFY2(fixture.saveWindowScreenshot(name), qPrintable(name));
        ThemeNotifier& theme = fixture.harness->state().read<ThemeNotifier>();
        // The toggle is awaited and then polled, and the theme is toggled back at the end so the
        // caller continues in the theme it started with.
        QCoro::waitFor(theme.toggleTheme());
        QTRY_VERIFY(theme.isDarkMode());
        QVERIFY2(fixture.saveWindowScreenshot(name + "_dark"), qPrintable(name));
        QCoro::waitFor(theme.toggleTheme());
        QTRY_VERIFY(!theme.isDarkMode());
    }

    HomeView* home() const {
        // Null while the shell is not open or its current page is not the home view, so a polled
        // condition can call it safely.
        return fixture.mainView() ? qobject_cast<HomeView*>(fixture.mainView()->currentPage())
                                  : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(AppFonts::load()); }

    void init() {
        faults = std::make_unique<FaultProxy>();
        QString error;
        QVERIFY2(fixture.startServiceBehind(*faults, &error), qPrintable(error));
    }

    void cleanup() {
        fixture.close();
        fixture.proxy = nullptr;
        faults.reset();
        fixture.service.reset();
    }

    void catalogueFailedFromTheStart() {
        // Faults go in before openMain, so the very first load fails rather than a later refresh.
        failTheCatalogue();
        QVERIFY(fixture.openMain());
        QTRY_VERIFY_WITH_TIMEOUT(home() && home()->rowsView()->failureView(), 20000);
        saveBoth("failure_home");

        // The book tab is pushed and popped again, so the search page is pushed from the shell as
        // well.
        fixture.harness->navigator().pushNamed("/book");
        saveBoth("failure_book_tab");
        fixture.harness->navigator().pop();

        fixture.harness->navigator().pushNamed("/search");
        auto* search = qobject_cast<SearchView*>(fixture.harness->navigator().topPage());
        QVERIFY(search);
        QTRY_VERIFY_WITH_TIMEOUT(search->listView()->failureView(), 20000);
        saveBoth("failure_search");
    }

    // No fault exists until the contributor tab has shown its lecturer section, so the failure
    // lands on a refresh with rows already on screen.
    void contributorsRefreshFailed() {
        QVERIFY(fixture.openMain());
        // Index 2 of the bottom bar is expected to be the contributor tab, as the cast below
        // checks.
        fixture.mainView()->_onItemTapped(2);
        auto* tab = qobject_cast<ContributorView*>(fixture.mainView()->currentPage());
        QVERIFY(tab);
        QTRY_VERIFY_WITH_TIMEOUT(tab->lecturerSection(), 20000);
        QVERIFY(waitClientQuiet());
        // Added only after the client is quiet, so the first load has already succeeded; this rule
        // answers 503 without a body.
        faults->add(FaultRule::answer("GET", "/api/book-contributor/getAll", 503));
        // The refresh is started from the provider and not awaited; the wait below sees its
        // failure through the refresh-failed bar.
        fireAndForget(fixture.harness->state().read<ContributorProvider>().fetchContributors());
        QTRY_VERIFY_WITH_TIMEOUT(tab->listView()->refreshFailedBar(), 20000);
        saveBoth("failure_contributors_refresh");
    }
};

QTEST_MAIN(ScreenshotTourFailures)
#include "tst_screenshot_tour_failures.moc"
