/*
 * Saves pictures of the account pages reached from the profile tab. Text pages are taken once
 * loaded, form pages before and after some input, and two pages again in dark theme. initTestCase
 * loads the fonts and starts one service for the whole class. Before each test every session is
 * revoked and the user signs in again, and cleanup closes the fixture. saveLoaded opens a route,
 * waits until the page's loading switch is idle, and then saves the window.
 */
#include "features/auth/widgets/phone_number_field.h"
#include "features/profile/account_pages/loading_switch.h"
#include "features/profile/bug_report/views/bug_report_view.h"
#include "features/profile/change_password/views/change_password_view.h"
#include "features/profile/change_whatsapp_number/views/change_whatsapp_number_view.h"
#include "features/profile/change_whatsapp_number/views/otp_verification_view.h"
#include "features/profile/edit_profile/views/edit_profile_view.h"
#include "features/profile/privacy_policy/views/privacy_policy_view.h"
#include "features/profile/term_and_condition/views/term_and_condition_view.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/primary_button.h"
#include "support/account_pages_fixture.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Pictures of the account pages behind the profile tab, for a person to look at.
class ScreenshotTourAccount : public QObject {
    Q_OBJECT

    AccountPagesFixture fixture;

    // Fails with the picture's name as the message when the screenshot cannot be saved.
    void save(const QString& name) {
        QVERIFY2(fixture.saveWindowScreenshot(name), qPrintable(name));
    }

    // Page must provide loadingSwitch(); saving waits until it stops loading, so no picture shows
    // a half-loaded page.
    template <typename Page>
    void saveLoaded(const QString& route, const QString& name, std::any argument = {}) {
        auto* page = fixture.open<Page>(route, std::move(argument));
        QVERIFY(page);
        QTRY_VERIFY(!page->loadingSwitch()->isLoading());
        save(name);
    }

private Q_SLOTS:
    void initTestCase() {
        // Fonts are loaded before any page is built, so the pictures use the application's fonts.
        QVERIFY(AppFonts::load());
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void init() {
        // Revoking every session first lets signIn start from a fresh session in each test.
        fixture.service->revokeAllSessions();
        QVERIFY(fixture.signIn());
    }

    void cleanup() { fixture.close(); }

    void textPages() {
        saveLoaded<PrivacyPolicyView>("/profile/privacy", "account_privacy");
        saveLoaded<TermAndConditionView>("/profile/term", "account_terms");
        saveLoaded<EditProfileView>("/profile/edit", "account_edit_profile", fixture.user());
    }

    void formPages() {
        auto* report = fixture.openWithUser<BugReportView>("/profile/bugReport");
        QVERIFY(report);
        save("account_bug_report");

        saveLoaded<ChangePasswordView>("/profile/changePass", "account_change_password",
                                       fixture.user());
        // saveLoaded does not return its page, so the page is taken from the top of the navigator.
        auto* password = qobject_cast<ChangePasswordView*>(fixture.navigator().topPage());
        // A short password followed by pressing save brings up the field's checks for the next
        // picture.
        password->newPasswordField()->setText("abc");
        press(password->saveButton());
        save("account_change_password_checks");

        auto* number = fixture.open<ChangeWhatsappNumberView>("/profile/changeNoWA");
        QVERIFY(number);
        typeInto(number->numberField()->lineEdit(), "81299990000");
        save("account_change_number");
        press(number->sendButton());
        // Pressing send is expected to push the code page; the picture waits until it is on top.
        QTRY_VERIFY(qobject_cast<OtpVerificationView*>(fixture.navigator().topPage()));
        save("account_code_page");
    }

    void darkTheme() {
        ThemeNotifier& theme = fixture.harness->state().read<ThemeNotifier>();
        // Toggles into dark mode and waits until the theme reports it; the second toggle at the
        // end brings the theme back.
        QCoro::waitFor(theme.toggleTheme());
        QTRY_VERIFY(theme.isDarkMode());
        saveLoaded<PrivacyPolicyView>("/profile/privacy", "account_privacy_dark");
        QVERIFY(fixture.openWithUser<BugReportView>("/profile/bugReport"));
        save("account_bug_report_dark");
        QCoro::waitFor(theme.toggleTheme());
    }
};

QTEST_MAIN(ScreenshotTourAccount)
#include "tst_screenshot_tour_account.moc"
