/*
 * Opens the signed-in shell, waits for the home tab's carousel and for its media, book and exam
 * lists to finish loading, then waits for the first banner's image. It saves a picture of the home
 * tab at the top and one scrolled to the bottom, then switches to the activity tab for a third.
 * The test runs once per data row, light and dark. cleanup resets the fixture between rows while
 * the service started in initTestCase stays up.
 */
#include "features/main/activity/views/activity_view.h"
#include "features/main/home/views/home_view.h"
#include "features/main/home/widgets/banner_page.h"
#include "features/main/home/widgets/carousel.h"
#include "features/main/widgets/bottom_navigation_bar.h"
#include "features/main/widgets/bottom_navigation_item.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/providers/media_provider.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/network_image.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "presentation/widgets/swipe_page_view.h"
#include "support/main_shell_fixture.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Pictures of the home tab (top and scrolled to its rows) and the activity tab, in the light
// and the dark theme.
class ScreenshotTourHome : public QObject {
    Q_OBJECT

    MainShellFixture fixture;

    // Shorthand for a provider held in the harness state, used in the wait conditions.
    template <typename T> T& read() const { return fixture.harness->state().read<T>(); }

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
        QVERIFY(fixture.openMain(true));
        // Only the dark row toggles; cleanup's reset runs between the two rows.
        if (dark) {
            awaitTask(read<ThemeNotifier>().toggleTheme());
        }
        auto* home = qobject_cast<HomeView*>(fixture.mainView()->currentPage());
        QVERIFY(home);
        QTRY_VERIFY_WITH_TIMEOUT(home->carousel() && !read<MediaProvider>().isLoading() &&
                                     !read<BookProvider>().isLoading() &&
                                     !read<ExamProvider>().isLoading(),
                                 10000);
        auto* banner = qobject_cast<BannerPage*>(home->carousel()->pageView()->page(0));
        QVERIFY(banner);
        // Waits for the first banner's image, so the picture does not catch it still loading.
        QTRY_VERIFY_WITH_TIMEOUT(banner->image()->state() == NetworkImage::State::Loaded, 10000);
        save("home" + suffix);
        QScrollBar* scroll = home->scrollArea()->verticalScrollBar();
        // Scrolled to the maximum, so the second picture shows the rows at the bottom of the tab.
        scroll->setValue(scroll->maximum());
        save("home_rows" + suffix);

        // Item 1 is expected to be the activity tab, as the cast below checks; showsSections is
        // polled before the picture.
        press(fixture.mainView()->bottomBar()->item(1));
        auto* activity = qobject_cast<ActivityView*>(fixture.mainView()->currentPage());
        QVERIFY(activity);
        QTRY_VERIFY(activity->showsSections());
        save("activity" + suffix);
    }
};

QTEST_MAIN(ScreenshotTourHome)
#include "tst_screenshot_tour_home.moc"
