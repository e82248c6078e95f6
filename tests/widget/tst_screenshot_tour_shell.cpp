/*
 * Opens the main shell once per theme row and saves screenshots along one path. It shows the
 * flash-banner dialog and the home tab behind it, then the profile tab and its sign-out question,
 * then the notification list and one notification's page. The service starts once and the fixture
 * must reset after each row. In the dark row the theme is toggled at the start and toggled back at
 * the end, and each file name gets the _dark suffix.
 */
#include "features/main/widgets/bottom_navigation_bar.h"
#include "features/main/widgets/bottom_navigation_item.h"
#include "features/main/widgets/flash_banner_popup.h"
#include "features/notification/views/notification_view.h"
#include "features/notification/widgets/notification_card.h"
#include "features/profile/profile_tab/views/profile_view.h"
#include "features/profile/profile_tab/widgets/setting_button.h"
#include "presentation/providers/user_provider.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/network_image.h"
#include "support/main_shell_fixture.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QImage>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Pictures of the tab shell with its flash banner, the profile tab with the sign-out question,
// and the notification pages, in the light and the dark theme.
class ScreenshotTourShell : public QObject {
    Q_OBJECT

    MainShellFixture fixture;

    Navigator& navigator() const { return fixture.harness->navigator(); }

    void save(const QString& name) {
        QVERIFY2(fixture.saveWindowScreenshot(name), qPrintable(name));
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void cleanup() {
        QString error;
        QVERIFY2(fixture.reset(&error), qPrintable(error));
    }

    void tour_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void tour() {
        QFETCH(bool, dark);
        const QString suffix = dark ? "_dark" : "";
        QVERIFY(fixture.openMain(false));
        ThemeNotifier& theme = fixture.harness->state().read<ThemeNotifier>();
        if (dark) {
            awaitTask(theme.toggleTheme());
        }
        // Waits up to ten seconds for the banner dialog; if none appears the cast is given null,
        // so the QVERIFY below fails instead of dereferencing anything.
        auto* popup = qobject_cast<FlashBannerPopup*>(
            QTest::qWaitFor([this] { return fixture.showsDialog(); }, 10000) ? fixture.dialogBody()
                                                                             : nullptr);
        QVERIFY(popup);
        // The banner is saved only once its network image has loaded, so the picture is not of an
        // empty frame.
        QTRY_VERIFY_WITH_TIMEOUT(popup->image()->state() == NetworkImage::State::Loaded, 10000);
        save("main_flash_banner" + suffix);
        // Closing the banner leaves the home tab on screen for the next picture.
        navigator().pop();
        save("main_home_tab" + suffix);

        UserProvider& user = fixture.harness->state().read<UserProvider>();
        // The signed-in user's detail is fetched and awaited before the profile tab is opened.
        awaitTask(user.fetchUserDetail(fixture.harness->auth().user()->userId));
        // Item 3 of the bottom bar is expected to open the profile page, which the cast below
        // checks.
        press(fixture.mainView()->bottomBar()->item(3));
        auto* profile = qobject_cast<ProfileView*>(fixture.mainView()->currentPage());
        QVERIFY(profile);
        QTRY_VERIFY(profile->showsContent());
        save("profile" + suffix);
        // The sign-out entry is found by its shown label, so a change to that text needs the same
        // change here.
        press(profile->entry("Keluar Akun"));
        QVERIFY(fixture.showsDialog());
        save("profile_sign_out" + suffix);
        navigator().pop();

        navigator().pushNamed("/notification");
        auto* list = qobject_cast<NotificationView*>(navigator().topPage());
        QVERIFY(list);
        // The first wait allows ten seconds for the list to load its three cards from the service.
        QTRY_VERIFY_WITH_TIMEOUT(list->cards().size() == 3, 10000);
        // The list redraws while the account state settles: press a card that is on screen.
        QTRY_VERIFY(list->cards().size() == 3 && list->cards().at(1)->isVisible());
        // Card 1 is opened and closed before the list is saved; after the pop the list is waited
        // on again to be back at three cards.
        press(list->cards().at(1));
        navigator().pop();
        QTRY_COMPARE(list->cards().size(), 3);
        save("notification_list" + suffix);
        QTRY_VERIFY(!list->cards().isEmpty() && list->cards().at(0)->isVisible());
        press(list->cards().at(0));
        save("notification_detail" + suffix);

        // Toggles back so the next row, and any later test, starts in the light theme.
        if (dark) {
            awaitTask(theme.toggleTheme());
        }
    }
};

QTEST_MAIN(ScreenshotTourShell)
#include "tst_screenshot_tour_shell.moc"
