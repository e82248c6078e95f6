/*
 * Drives the sign-in fixture through three flows and saves a window screenshot at each stage. The
 * first is the WhatsApp one-time-code steps, the second the sign-up tab with its date picker and
 * the dark theme, the third the verification page reached after an email sign-up. The service
 * starts once for all tests and the window is closed after each one, so every test opens the
 * sign-in page again before pressing anything.
 */
#include "core/ui/snack_bar_host.h"
#include "features/auth/otp/views/otp_by_google_view.h"
#include "features/auth/sign_in/views/whatsapp_sign_in_view.h"
#include "features/auth/sign_up/views/sign_up_view.h"
#include "features/auth/widgets/date_picker_dialog.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/secondary_button.h"
#include "presentation/widgets/tab_strip.h"
#include "presentation/widgets/tab_strip_button.h"
#include "support/await_task.h"
#include "support/one_time_code_driving.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/sign_in_fixture.h"

#include <QImage>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Pictures of the WhatsApp sign-in, the sign-up form and the verification page.
class ScreenshotTourRoad : public QObject {
    Q_OBJECT

    SignInFixture fixture;

    Navigator& navigator() const { return fixture.harness->navigator(); }
    SnackBarHost& snackBars() const { return fixture.harness->app().scope().snackBars(); }

    // QVERIFY2 returns from this helper only, so a failed save marks the test failed with the
    // screenshot's name while the caller goes on to its next step.
    void save(const QString& name) {
        QVERIFY2(fixture.saveWindowScreenshot(name), qPrintable(name));
    }

    // Page 1 of the tab view is taken as the sign-up page; the cast yields null while it is
    // anything else, which lets openSignUpTab poll on it.
    SignUpView* signUp() const {
        return qobject_cast<SignUpView*>(fixture.authView()->tabView()->page(1));
    }

    // Waits for the tab view to stop animating as well as for the page to be visible, so a
    // screenshot taken next does not catch the page mid-slide.
    void openSignUpTab() {
        press(fixture.authView()->tabStrip()->tab(1));
        QTRY_VERIFY(signUp() && signUp()->isVisible());
        QTRY_VERIFY(!fixture.authView()->tabView()->isAnimating());
    }

private Q_SLOTS:
    // Fonts are loaded before any widget is built; if the service fails to start, error carries
    // the reason into the failure message.
    void initTestCase() {
        QVERIFY(AppFonts::load());
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void cleanup() { fixture.close(); }

    // The number button is pressed once with the field still empty, so the first picture shows
    // that state before a number is typed.
    void whatsAppSteps() {
        QVERIFY(fixture.openSignInPage());
        press(fixture.emailForm()->whatsAppButton());
        auto* view = qobject_cast<WhatsAppSignInView*>(fixture.signInTab()->currentView());
        QVERIFY(view);
        OneTimeCodeDriver driver{view->steps()};
        driver.pressNumberButton();
        save("whatsapp_number_empty");
        driver.typeNumber("81234567890");
        driver.pressNumberButton();
        // The code is typed only after the steps report the code as sent, since the code entry
        // comes after that step.
        QTRY_VERIFY(view->steps()->otpSent());
        driver.typeCode("123");
        driver.pressCodeButton();
        save("whatsapp_code");
        // Running the countdown out brings up the resend state, and the snack bar is hidden so it
        // does not cover the picture.
        driver.finishCountdown();
        snackBars().hide();
        save("whatsapp_code_resend");
    }

    void signUpForm() {
        QVERIFY(fixture.openSignInPage());
        openSignUpTab();
        save("signup_form");
        press(signUp()->signUpButton());
        save("signup_checked");
        press(signUp()->dateOfBirthField()->lineEdit());
        // The date field opens a dialog route; waiting for it to be on top makes sure the picture
        // shows the picker.
        QTRY_COMPARE(navigator().topKind(), RouteKind::Dialog);
        save("signup_date_picker");
        // The picker is popped before the theme changes, so the dark picture shows the form alone.
        navigator().pop();
        ThemeNotifier& theme = fixture.harness->state().read<ThemeNotifier>();
        QCoro::waitFor(theme.toggleTheme());
        QTRY_VERIFY(theme.isDarkMode());
        save("signup_form_dark");
        // Toggles the theme back to where it was before this test.
        QCoro::waitFor(theme.toggleTheme());
    }

    void verificationPage() {
        QVERIFY(fixture.openSignInPage());
        openSignUpTab();
        // Signs up through the auth client directly, not the form; the awaited result is checked
        // so a failed sign-up stops the test before it waits for the next page.
        QVERIFY(awaitTask(fixture.harness->auth().signUpWithEmail("tur@velora.id", "rahasia",
                                                                  "rahasia", "1", "Ani", "", "")));
        OtpByGoogleView* page = nullptr;
        // The body is polled until it is the verification view; the assignment inside the
        // condition keeps the last cast for use below.
        QTRY_VERIFY((page = qobject_cast<OtpByGoogleView*>(fixture.authView()->body())));
        save("verification_number");
        OneTimeCodeDriver driver{page->steps()};
        driver.typeNumber("81299990000");
        driver.pressNumberButton();
        QTRY_VERIFY(page->steps()->otpSent());
        save("verification_code");
    }
};

QTEST_MAIN(ScreenshotTourRoad)
#include "tst_screenshot_tour_road.moc"
