/*
 * Opens the sign-in page and saves pictures of the major selection page and of the
 * forgotten-password page's steps. The major page is shown as first opened, after its save button
 * is pressed, and in the dark theme with index 0 picked. The forgotten-password page is shown at
 * its number, code and new-password steps. The service starts once; init revokes every session
 * before each test, and cleanup closes the window.
 */
#include "core/ui/snack_bar_host.h"
#include "features/auth/forget_password/views/forget_password_view.h"
#include "features/auth/major/views/major_selection_view.h"
#include "features/auth/widgets/major_dropdown.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/theme_notifier.h"
#include "support/await_task.h"
#include "support/one_time_code_driving.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/sign_in_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Pictures of the major page and the three steps of the forgotten-password page.
class ScreenshotTourRecovery : public QObject {
    Q_OBJECT

    SignInFixture fixture;

    // The app's snack bars, hidden before the last picture so none left from earlier steps covers
    // the form.
    SnackBarHost& snackBars() const { return fixture.harness->app().scope().snackBars(); }

    void save(const QString& name) {
        QVERIFY2(fixture.saveWindowScreenshot(name), qPrintable(name));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(AppFonts::load());
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void init() { fixture.service->revokeAllSessions(); }
    void cleanup() { fixture.close(); }

    void majorSelection() {
        QVERIFY(fixture.openSignInPage());
        QVERIFY(awaitTask(fixture.harness->auth().signInWithEmail(SignInFixture::kUserWithoutMajor,
                                                                  SignInFixture::kPassword)));
        MajorSelectionView* page = nullptr;
        // The assignment inside the poll keeps the page found last, for the presses below.
        QTRY_VERIFY((page = qobject_cast<MajorSelectionView*>(fixture.authView()->body())));
        save("major_selection");
        press(page->saveButton());
        save("major_selection_checked");
        // Index 0 is picked before the dark picture; the theme is toggled back afterwards, so the
        // next test starts in the theme this one began with.
        page->majorDropdown()->comboBox()->setCurrentIndex(0);
        ThemeNotifier& theme = fixture.harness->state().read<ThemeNotifier>();
        QCoro::waitFor(theme.toggleTheme());
        QTRY_VERIFY(theme.isDarkMode());
        save("major_selection_dark");
        QCoro::waitFor(theme.toggleTheme());
    }

    void forgottenPassword() {
        QVERIFY(fixture.openSignInPage());
        press(fixture.emailForm()->forgotPasswordButton());
        auto* view = qobject_cast<ForgetPasswordView*>(fixture.signInTab()->currentView());
        QVERIFY(view);
        OneTimeCodeDriver driver{view->steps()};
        // Pressed with the number field empty, for the first picture.
        driver.pressNumberButton();
        save("forget_password_number_empty");
        driver.typeNumber("81234567890");
        driver.pressNumberButton();
        QTRY_VERIFY(view->otpSent());
        save("forget_password_code");
        // The code is read from the service under the number with 62 in front: the typed
        // "81234567890" becomes "6281234567890".
        driver.typeCode(fixture.service->lastOtpCode("6281234567890"));
        driver.pressCodeButton();
        QTRY_VERIFY(view->isPasswordStep());
        snackBars().hide();
        // Types "abc" and presses save, so the picture shows the form's answer to a three-letter
        // password.
        typeInto(view->newPasswordField()->lineEdit(), "abc");
        press(view->saveButton());
        save("forget_password_new_password");
    }
};

QTEST_MAIN(ScreenshotTourRecovery)
#include "tst_screenshot_tour_recovery.moc"
