/*
 * Saves pictures of the application's own screens: the splash and the network error dialog in
 * light and dark theme. A local HTTP server answers the two requests the harness needs, an empty
 * major list and a plain-text address for the address echo. Each test builds its own harness from
 * a config that points at that server.
 */
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/network_error_dialog.h"
#include "splash/splash_view.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/test_http_server.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace velora;
using velora::test::AppHarness;
using velora::test::saveScreenshot;

// Pictures of the application's own screens, for a person to look at.
class ScreenshotTourApp : public QObject {
    Q_OBJECT

    TestHttpServer service;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(service.listen());
        // Both answers are registered once, before any harness is started.
        service.on("GET", "/api/major/list",
                   TestHttpReply::json(200, QJsonObject{{"data", QJsonArray{}}}));
        service.on("GET", "/ip", TestHttpReply::raw(200, "127.0.0.1", "text/plain"));
    }

    void splash() {
        AppConfig config;
        config.baseUrl = service.baseUrl() + "/api/";
        config.apiKey = "key";
        config.ipEchoUrl = service.baseUrl() + "/ip";
        AppHarness harness(config, QSize(1280, 800));
        // start is given a 60000 ms limit.
        harness.start(60000);
        auto* splash = qobject_cast<SplashView*>(harness.top());
        QVERIFY(splash);
        // The picture is taken only after the logo is fully shown.
        QTRY_COMPARE_WITH_TIMEOUT(splash->shownLogoOpacity(), 1.0, 20000);
        const QString path = saveScreenshot(harness.window(), "splash");
        QVERIFY(!path.isEmpty());
        // The logo stands out from the gradient in the middle of the page.
        const QImage picture(path);
        // Compares the centre pixel with one near the corner; if the two are equal, the logo did
        // not reach the picture.
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        const QColor corner = picture.pixelColor(2, 2);
        QVERIFY(middle != corner);
    }

    void networkErrorDialogInBothThemes() {
        AppConfig config;
        config.baseUrl = service.baseUrl() + "/api/";
        config.apiKey = "key";
        config.ipEchoUrl = service.baseUrl() + "/ip";
        AppHarness harness(config, QSize(1280, 800));
        harness.navigator().pushNamed("/profile/term");
        // Light first, then dark; the theme is toggled only when it differs from the wanted one.
        for (const bool dark : {false, true}) {
            auto& theme = harness.state().read<ThemeNotifier>();
            if (theme.isDarkMode() != dark) {
                awaitTask(theme.toggleTheme());
            }
            QVERIFY(test::waitSettled(harness.window())); // past the theme's cross-fade
            // Shown and then popped at the end of each pass, so each theme gets its own dialog.
            harness.navigator().showDialog(new NetworkErrorDialog([] {}), false);
            QTRY_VERIFY(harness.navigator().topKind() == RouteKind::Dialog);
            QVERIFY(test::waitSettled(harness.window()));
            QVERIFY(!saveScreenshot(harness.window(), dark ? "network_error_dialog_dark"
                                                           : "network_error_dialog_light")
                         .isEmpty());
            harness.navigator().pop();
        }
    }
};

QTEST_MAIN(ScreenshotTourApp)
#include "tst_screenshot_tour_app.moc"
