/*
 * Saves screenshots of the three onboarding slides, of the sign-in page in both themes, and of a
 * failed sign-in followed by the device-list dialog. Fonts load and the service starts once, and
 * the fixture is closed after each test. The last test opens sessions on the service itself to
 * bring up the device list, then revokes them all before it ends.
 */
#include "core/service_context.h"
#include "features/auth/sign_in/views/device_list_view.h"
#include "features/onboarding/views/onboarding_view.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/primary_button.h"
#include "sessions/session_store.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/sign_in_fixture.h"
#include "support/ui_driving.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Pictures of the onboarding and the sign-in page, for a person to look at.
class ScreenshotTourSignIn : public QObject {
    Q_OBJECT

    SignInFixture fixture;

    Navigator& navigator() const { return fixture.harness->navigator(); }

    void save(const QString& name) {
        QVERIFY2(fixture.saveWindowScreenshot(name), qPrintable(name));
    }

private Q_SLOTS:
    void initTestCase() {
        // As the entry does before the first screen.
        QVERIFY(AppFonts::load());
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void cleanup() { fixture.close(); }

    void onboardingSlides() {
        // A fresh harness is built from the fixture's config instead of going through
        // openSignInPage, so the onboarding route can be pushed directly.
        fixture.harness = std::make_unique<AppHarness>(fixture.config());
        navigator().pushNamed("/onboarding");
        auto* onboarding = qobject_cast<OnboardingView*>(navigator().topPage());
        QVERIFY(onboarding);
        // Slides 0 to 2 are saved as onboarding_1 to onboarding_3.
        for (int slide = 0; slide < 3; ++slide) {
            onboarding->pageView()->animateToPage(slide);
            save(QStringLiteral("onboarding_%1").arg(slide + 1));
        }
    }

    void signInPageInBothThemes() {
        QVERIFY(fixture.openSignInPage());
        save("signin_light");
        ThemeNotifier& theme = fixture.harness->state().read<ThemeNotifier>();
        // The toggle is awaited and then the dark mode polled, so the dark picture is not taken
        // halfway through the switch.
        QCoro::waitFor(theme.toggleTheme());
        QTRY_VERIFY(theme.isDarkMode());
        save("signin_dark");
    }

    void failedSignInAndDeviceList() {
        QVERIFY(fixture.openSignInPage());
        // The complete user with a wrong password must end in the failure snack bar, which is
        // waited on before the picture.
        typeInto(fixture.emailForm()->emailField()->lineEdit(), SignInFixture::kCompleteUser);
        typeInto(fixture.emailForm()->passwordField()->lineEdit(), "salah");
        press(fixture.emailForm()->signInButton());
        QTRY_VERIFY(fixture.harness->app().scope().snackBars().isShowing());
        // The form must still be present after the failure, so the page has not moved on.
        QTRY_VERIFY(fixture.emailForm());
        save("signin_failed");

        // Two more sessions are opened for user 1 on the service; with them, the correct password
        // below ends in the dialog route the test waits for.
        fixture.service->context().sessions.open("1", {"Laptop Kantor", "Windows 11", "10.0.0.2"});
        fixture.service->context().sessions.open("1", {"Tablet Rumah", "Android 14", "10.0.0.3"});
        fixture.emailForm()->passwordField()->setText(SignInFixture::kPassword);
        press(fixture.emailForm()->signInButton());
        QTRY_COMPARE(navigator().topKind(), RouteKind::Dialog);
        // The snack bar from the failed attempt is hidden so it does not cover the device list.
        fixture.harness->app().scope().snackBars().hide();
        save("signin_device_list");
        // Revokes all sessions so the ones opened here do not carry into later tests.
        fixture.service->revokeAllSessions();
    }
};

QTEST_MAIN(ScreenshotTourSignIn)
#include "tst_screenshot_tour_signin.moc"
