/*
 * Starts the service and signs a student in once. It then walks the contributor tab, its see-all
 * page, one contributor's details and the contributor search, and afterwards the catalogue search,
 * saving a screenshot at each stop. Each stop first waits up to 10 seconds for its first network
 * picture to reach Loaded, so no shot catches a picture mid-load. Both tests share the harness
 * navigator and pop whatever they push; the fixture is closed only after all tests.
 */
#include "features/contributor/views/contributor_details_view.h"
#include "features/contributor/views/contributor_search_view.h"
#include "features/contributor/views/contributor_see_all_veiw.h"
#include "features/contributor/views/contributor_view.h"
#include "features/contributor/widgets/contributor_card.h"
#include "features/contributor/widgets/contributor_card_row.h"
#include "features/contributor/widgets/contributor_section.h"
#include "features/contributor/widgets/contributor_tile.h"
#include "features/contributor/widgets/detail_block.h"
#include "features/search/views/search_view.h"
#include "features/search/widgets/search_hit_card.h"
#include "presentation/providers/book_provider.h"
#include "presentation/widgets/network_picture.h"
#include "presentation/widgets/search_field.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/signed_in_student.h"
#include "support/ui_driving.h"

#include <QLineEdit>

using namespace velora;
using namespace velora::test;

namespace {

// Treats null as not loaded, so it can be called before the card or tile it reads from has a
// picture.
bool loaded(const NetworkImage* picture) {
    return picture && picture->state() == NetworkImage::State::Loaded;
}

} // namespace

// Pictures of the contributor pages and the catalogue search, for a person to look at.
class ScreenshotTourDiscovery : public QObject {
    Q_OBJECT

    SignInFixture fixture;

    Navigator& navigator() const { return fixture.harness->navigator(); }
    // Waits for the window to settle, then saves under name. A failed check here returns from
    // shoot and is recorded against the running test.
    void shoot(const QString& name) {
        QVERIFY(waitSettled(fixture.harness->window()));
        QVERIFY(!saveScreenshot(fixture.harness->window(), name).isEmpty());
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
        QVERIFY(signInStudent(fixture));
    }

    void cleanupTestCase() { fixture.close(); }

    void contributorPages() {
        auto* tab = new ContributorView;
        navigator().push(tab);
        // The && chain checks the section, then that at least one card exists, then the first
        // card's picture, so each step is read only once the one before it holds.
        QTRY_VERIFY_WITH_TIMEOUT(tab->lecturerSection() &&
                                     !tab->lecturerSection()->row()->cards().isEmpty() &&
                                     loaded(tab->lecturerSection()->row()->cards()[0]->picture()),
                                 10000);
        shoot("contributors_tab");

        // The see-all page is pushed on top and popped again before the details step, leaving the
        // tab as the top page.
        press(tab->lecturerSection()->seeAllButton());
        auto* team = qobject_cast<ContributorSeeAllVeiw*>(navigator().topPage());
        QVERIFY(team);
        // The pager's first page may not exist yet, so it is checked before its tiles are
        // searched.
        QTRY_VERIFY_WITH_TIMEOUT(
            team->pager()->page(0) &&
                !team->pager()->page(0)->findChildren<ContributorTile*>().isEmpty() &&
                loaded(team->pager()->page(0)->findChildren<ContributorTile*>()[0]->picture()),
            10000);
        shoot("contributors_team");
        navigator().pop();

        // Pressing the first lecturer card pushes that contributor's details page.
        press(tab->lecturerSection()->row()->cards().first());
        auto* details = qobject_cast<ContributorDetailsView*>(navigator().topPage());
        QVERIFY(details);
        QTRY_VERIFY_WITH_TIMEOUT(!details->detailBlocks().isEmpty() && loaded(details->picture()),
                                 10000);
        shoot("contributor_details");
        navigator().pop();

        // Pushed by route name; the first card's picture is awaited before anything is typed.
        navigator().pushNamed("/contributor/search");
        auto* search = qobject_cast<ContributorSearchView*>(navigator().topPage());
        QTRY_VERIFY_WITH_TIMEOUT(
            !search->cards().isEmpty() && loaded(search->cards()[0]->picture()), 10000);
        // A one-letter query still matches, so the picture shows at least one card.
        typeInto(search->searchField()->lineEdit(), "a");
        QTRY_VERIFY(!search->cards().isEmpty());
        shoot("contributor_search");
        // Types into the same field again and waits for the view to report its not-found state
        // before the shot.
        typeInto(search->searchField()->lineEdit(), "zzz");
        QTRY_VERIFY(search->isShowingNotFound());
        shoot("contributor_search_not_found");
        // Two pops: the search page, then the contributor tab pushed at the start.
        navigator().pop();
        navigator().pop();
    }

    void catalogueSearch() {
        navigator().pushNamed("/search");
        auto* view = qobject_cast<SearchView*>(navigator().topPage());
        QVERIFY(view);
        // Waits for exactly five hit cards, a loaded first picture and an idle book provider, all
        // within 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(view->hitCards().size() == 5 &&
                                     loaded(view->hitCards()[0]->picture()) &&
                                     !fixture.harness->state().read<BookProvider>().isLoading(),
                                 10000);
        shoot("catalogue_search");
        typeInto(view->searchField()->lineEdit(), "tidak ada");
        QTRY_VERIFY(view->isShowingNoResult());
        shoot("catalogue_search_no_result");
        // Pops the search page so the stack is as it was before this test.
        navigator().pop();
    }
};

QTEST_MAIN(ScreenshotTourDiscovery)
#include "tst_screenshot_tour_discovery.moc"
