/*
 * Widget tests for the main tab shell, run against a local development service started by
 * MainShellFixture. They check which media record, if any, becomes the flash-banner pop-up and
 * where it sits, that tab pages are rebuilt on switching, that a fresh shell shows its pop-up
 * again, that the banner link goes through a fake launcher with a snack bar when refused, and that
 * leaving before the banners arrive shows nothing. ServiceRequestLog counts service requests, and
 * waitForBannerDecision waits for the media provider to go idle and the window to settle before
 * the absence of a pop-up is trusted. initTestCase starts the service once; cleanup resets the
 * fixture after each test.
 */
#include "core/ui/snack_bar_host.h"
#include "features/contributor/views/contributor_view.h"
#include "features/main/activity/views/activity_view.h"
#include "features/main/home/views/home_view.h"
#include "features/main/views/main_view.h"
#include "features/main/widgets/bottom_navigation_bar.h"
#include "features/main/widgets/bottom_navigation_item.h"
#include "features/main/widgets/flash_banner_popup.h"
#include "features/profile/profile_tab/views/profile_view.h"
#include "presentation/providers/media_provider.h"
#include "presentation/widgets/network_image.h"
#include "support/client_requests.h"
#include "support/demo_data_folder.h"
#include "support/fake_url_launcher.h"
#include "support/main_shell_fixture.h"
#include "support/service_request_log.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

// The media request counted in the logs; both the shell and the home page send it.
const QString kMediaRequest = QStringLiteral("/api/media/findByMediaType/BANNER");
// A source address distinct from the stored thumbnail, so the tests can tell which banner the
// pop-up was built from.
const QString kOtherPicture = QStringLiteral("http://127.0.0.1:9/kedua.png");

// Builds one media record in the service's JSON shape. Only id, title, active flag and source
// address vary; the thumbnail is always banner_flash.png, which is why the expected stored address
// ends with that name.
QJsonObject banner(int id, const QString& title, bool active, const QString& sourceUrl = {}) {
    return QJsonObject{
        {"media_id", QString::number(id)},
        {"created_by_id", "1"},
        {"media_uuid", QStringLiteral("banner-%1").arg(id)},
        {"media_title", title},
        {"media_description", ""},
        {"media_thumbnail", "banner_flash.png"},
        {"media_source_url", sourceUrl},
        {"media_type", "BANNER"},
        {"media_format", "image/png"},
        {"direct_url", QStringLiteral("https://example.com/banner/%1").arg(id)},
        {"index_number", id},
        {"is_active", active},
        {"created_at", "2025-01-10T08:00:00.000Z"},
        {"updated_at", "2025-02-01T08:00:00.000Z"},
        {"deleted_at", QJsonValue::Null},
    };
}

} // namespace

// The tab shell against the development service: the tabs, the flash-banner pop-up and the
// banner link.
class MainViewTest : public QObject {
    Q_OBJECT

    MainShellFixture fixture;

    Navigator& navigator() const { return fixture.harness->navigator(); }
    SnackBarHost& snackBars() const { return fixture.harness->app().scope().snackBars(); }
    MediaProvider& media() const { return fixture.harness->state().read<MediaProvider>(); }

    // qobject_cast gives null when no dialog is open or its body is not the pop-up, so this works
    // directly as a QTRY condition.
    FlashBannerPopup* popup() const {
        return qobject_cast<FlashBannerPopup*>(fixture.dialogBody());
    }

    // Waits until every banner load under way (the shell's and the home page's, which join
    // when they overlap) has been answered and handled.
    void waitForBannerDecision(const ServiceRequestLog& log) {
        // The first round trip to the service can be slow, hence the ten-second timeout.
        QTRY_VERIFY_WITH_TIMEOUT(log.count("GET", kMediaRequest) >= 1, 10000);
        QTRY_VERIFY(!media().isLoading());
        // The pop-up, when one comes, is shown once its picture has arrived.
        QVERIFY(waitClientQuiet([this] { return !media().isLoading(); }));
        // The window must also settle before a test may conclude that no pop-up appeared.
        QVERIFY(waitSettled(fixture.harness->window()));
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void cleanup() {
        QString error;
        // Resetting after each test keeps edited data and navigation from leaking into the next
        // one.
        QVERIFY2(fixture.reset(&error), qPrintable(error));
    }

    void flashBannerPopup_data() {
        QTest::addColumn<QJsonArray>("banners"); // empty: the demo data
        QTest::addColumn<bool>("demoData");
        QTest::addColumn<QString>("address"); // "" when no pop-up; "{storage}" is STORAGE_URL
        // The expected address when the pop-up uses the stored thumbnail rather than a source
        // address.
        const QString storedFlash = "{storage}storage/images/banners/banner_flash.png";
        QTest::newRow("demo data") << QJsonArray() << true << storedFlash;
        // The first active record titled FLASH_BANNER wins (id 2); with no source address it falls
        // back to the stored thumbnail, and the third record's source is never used.
        QTest::newRow("first of two flash banners")
            << QJsonArray{banner(1, "Promo", true), banner(2, "FLASH_BANNER", true),
                          banner(3, "FLASH_BANNER", true, kOtherPicture)}
            << false << storedFlash;
        // The inactive record is passed over, and the active one's source address is used
        // unchanged.
        QTest::newRow("inactive one skipped, source address as it is")
            << QJsonArray{banner(1, "FLASH_BANNER", false),
                          banner(2, "FLASH_BANNER", true, kOtherPicture)}
            << false << kOtherPicture;
        // A source address written in capitals is not taken as an address, so the stored thumbnail
        // is used instead.
        QTest::newRow("source address in capitals is not one")
            << QJsonArray{banner(1, "FLASH_BANNER", true, "HTTP://127.0.0.1:9/besar.png")} << false
            << storedFlash;
        // With no active flash banner there is no pop-up.
        QTest::newRow("only an inactive one")
            << QJsonArray{banner(1, "FLASH_BANNER", false)} << false << "";
        // The title is matched in exact case, so neither record qualifies.
        QTest::newRow("title in other letters")
            << QJsonArray{banner(1, "Flash_Banner", true), banner(2, "flash_banner", true)} << false
            << "";
        QTest::newRow("no banners") << QJsonArray() << false << "";
    }
    void flashBannerPopup() {
        QFETCH(QJsonArray, banners);
        QFETCH(bool, demoData);
        QFETCH(QString, address);
        // The media list is rewritten before the service starts; written is checked afterwards
        // because QVERIFY cannot be used inside the lambda.
        if (!demoData) {
            bool written = false;
            QString error;
            QVERIFY2(
                fixture.startOnEditedData<DemoDataFolder>(
                    [&](DemoDataFolder& data) { written = data.writeList("media.json", banners); },
                    &error),
                qPrintable(error));
            QVERIFY(written);
        }
        // The log is created before openMain so that the shell's own banner request is counted.
        ServiceRequestLog log;
        QVERIFY(fixture.openMain(false));
        // The placeholder is replaced with the running service's storage address.
        address.replace("{storage}", fixture.service->storageUrl());

        // The absence of a pop-up cannot be awaited directly, so the test waits until the banner
        // load has been answered and handled.
        if (address.isEmpty()) {
            waitForBannerDecision(log);
            QVERIFY(!fixture.showsDialog());
            QCOMPARE(navigator().routeNames(), QStringList{"/main"});
        } else {
            // The pop-up is centred: left (1280 - 1024) / 2 = 128, top (800 - 560) / 2 = 120.
            QTRY_VERIFY_WITH_TIMEOUT(popup(), 10000);
            QCOMPARE(popup()->image()->address(), QUrl(address));
            // 80 % of the 1280 by 800 window's width, 70 % of its height.
            QTRY_COMPARE(popup()->geometry(), QRect(128, 120, 1024, 560));
        }
    }

    void tabsAreMadeAnewAndThePopupStaysClosed() {
        ServiceRequestLog log;
        QVERIFY(fixture.openMain(true));
        MainView* shell = fixture.mainView();
        BottomNavigationBar* bar = shell->bottomBar();
        QStringList labels;
        for (int i = 0; i < bar->count(); ++i) {
            labels << bar->item(i)->text();
        }
        // The four tab labels in bar order; item 3 must also use the profile menu icon.
        QCOMPARE(labels, QStringList({"Beranda", "Aktivitas", "Kontributor", "Profile"}));
        QCOMPARE(bar->item(3)->iconAsset(), "assets/icons/menu/profile.png");
        QCOMPARE(shell->selectedIndex(), 0);
        QVERIFY(bar->item(0)->isSelected());
        QVERIFY(qobject_cast<HomeView*>(shell->currentPage()));
        // The home page loads the banners too: count once its load has been answered.
        waitForBannerDecision(log);
        // Baseline after the shell's and the first home page's loads, so the final count can show
        // exactly one more.
        const int bannerLoads = log.count("GET", kMediaRequest);

        // The QPointer shows whether the page is deleted when the user switches tabs.
        QPointer<QWidget> firstHome = shell->currentPage();
        // Pressing the tab that is already selected keeps the same page instance.
        press(bar->item(0));
        QCOMPARE(shell->currentPage(), firstHome.data());

        press(bar->item(1));
        QCOMPARE(shell->selectedIndex(), 1);
        QVERIFY(bar->item(1)->isSelected() && !bar->item(0)->isSelected());
        QPointer<QWidget> activity = shell->currentPage();
        // Switching tabs deletes the previous page, possibly through the event loop, hence QTRY.
        QTRY_VERIFY(firstHome.isNull());

        QVERIFY(qobject_cast<ActivityView*>(activity.data()));
        press(bar->item(0));
        QVERIFY(qobject_cast<HomeView*>(shell->currentPage()));
        // Going back to home builds a new HomeView, and the activity page is deleted in turn.
        QTRY_VERIFY(activity.isNull());

        press(bar->item(2));
        QVERIFY(qobject_cast<ContributorView*>(shell->currentPage()));
        press(bar->item(3));
        QVERIFY(qobject_cast<ProfileView*>(shell->currentPage()));
        // All requests must be finished before the banner requests are counted and the absence of
        // a dialog is checked.
        QVERIFY(waitClientQuiet());
        QVERIFY(waitSettled(fixture.harness->window()));
        QVERIFY(!fixture.showsDialog());
        // Only the home page made anew loads them again; the shell does not.
        QCOMPARE(log.count("GET", kMediaRequest), bannerLoads + 1);
    }

    void aNewShellStartsOverWithItsPopup() {
        FakeUrlLauncher launcher;
        QVERIFY(fixture.openMain(true));
        // Move off the first tab, then replace the whole stack with a new "/main".
        press(fixture.mainView()->bottomBar()->item(2));
        navigator().pushNamedAndRemoveAll("/main");
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 10000);
        // The new shell shows its own pop-up and starts again on the first tab.
        QCOMPARE(fixture.mainView()->selectedIndex(), 0);
        // A tap beside the pop-up closes it.
        QTest::mouseClick(fixture.harness->window()->windowHandle(), Qt::LeftButton, {},
                          QPoint(5, 5));
        QTRY_VERIFY(!fixture.showsDialog());
        QCOMPARE(navigator().routeNames(), QStringList{"/main"});
        // Closing by tapping outside launches nothing.
        QVERIFY(launcher.launched.isEmpty());
    }

    void bannerLink_data() {
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        QTest::newRow("opened") << true << "";
        // When the launcher refuses, a snack bar reports the link that could not be opened.
        QTest::newRow("refused") << false << "Could not launch https://example.com/velora/promo";
    }
    void bannerLink() {
        QFETCH(bool, opens);
        QFETCH(QString, message);
        FakeUrlLauncher launcher;
        // The fake launcher records each address and reports success or failure according to
        // opens.
        launcher.opens = opens;
        QVERIFY(fixture.openMain(false));
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 10000);
        // Any snack bar already showing is hidden, so isShowing afterwards reflects only the
        // banner click.
        snackBars().hide();

        // The click goes through the window so the pop-up's own input handling runs.
        clickThroughWindow(popup()->image());
        QCOMPARE(launcher.launched, QList<QUrl>{QUrl("https://example.com/velora/promo")});
        QCOMPARE(snackBars().isShowing(), !message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(snackBars().currentText(), message);
        }
        // The pop-up stays open after its picture is clicked, whether or not the launch worked.
        QVERIFY(fixture.showsDialog());

        press(popup()->closeButton());
        QTRY_VERIFY(!fixture.showsDialog());
        // Closing the pop-up does not launch the link again.
        QCOMPARE(launcher.launched.size(), 1);
    }

    void leavingBeforeTheBannersArriveShowsNoPopup() {
        ServiceRequestLog log;
        QVERIFY(fixture.openSignInPage());
        bool left = false;
        // Leave as soon as the shell starts its banner load, before the answer arrives.
        QObject::connect(&media(), &MediaProvider::changed, fixture.harness->window(), [&]() {
            // left makes the handler act only once, at the first change that shows the shell
            // loading banners.
            if (!left && fixture.mainView() && media().isLoading()) {
                left = true;
                navigator().pushNamedAndRemoveAll("/notification");
            }
        });
        // Signing in takes the app to the shell, which starts the banner load that the handler
        // reacts to.
        QVERIFY(awaitTask(fixture.harness->auth().signInWithEmail(SignInFixture::kCompleteUser,
                                                                  SignInFixture::kPassword)));
        QTRY_VERIFY_WITH_TIMEOUT(left, 10000);
        // Waiting for the banner answer gives a late pop-up the chance to appear before its
        // absence is checked.
        waitForBannerDecision(log);
        QCOMPARE(navigator().routeNames(), QStringList{"/notification"});
        QVERIFY(!fixture.showsDialog());
    }
};

QTEST_MAIN(MainViewTest)
#include "tst_main_view.moc"
