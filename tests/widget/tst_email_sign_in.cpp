/*
 * Exercises the email sign-in form against a development service. It covers the form's controls,
 * the remember-me preferences, how typed texts reach the login endpoint, the spinner that replaces
 * the form, and the device-list dialog shown when other sessions are already open. fillIn and
 * submit drive the form the way a user would. submit waits for the auth provider to stop loading
 * before any checks run. Every test starts with all sessions revoked, a fresh request log and a
 * newly opened sign-in page. fillTheDeviceSlots opens two sessions at fixed clock times, and the
 * time zone set in initTestCase makes their displayed times predictable.
 */
#include "core/clock.h"
#include "core/service_context.h"
#include "core/storage/preferences.h"
#include "core/ui/snack_bar_host.h"
#include "features/auth/sign_in/views/device_list_view.h"
#include "features/auth/sign_in/widgets/device_card.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/secondary_button.h"
#include "presentation/widgets/tab_controller.h"
#include "presentation/widgets/tab_strip_button.h"
#include "sessions/session_store.h"
#include "support/client_requests.h"
#include "support/service_request_log.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"
#include "support/ui_driving.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <ctime>

using namespace velora;
using namespace velora::test;

namespace {

// The service's refusal text for bad credentials. Every failed attempt is expected to show it in
// the snack bar.
const QString kWrongCredentials = QStringLiteral("Email atau kata sandi salah. Silakan coba lagi.");
// The login endpoint whose POSTs the request log counts.
const QString kLoginPath = QStringLiteral("/api/auth/login/email");

// nullopt means the key was never written or was removed.
std::optional<bool> rememberMePreference() {
    return Preferences::instance().getBool(EmailSignInView::kRememberMeKey);
}
std::optional<QString> savedEmailPreference() {
    return Preferences::instance().getString(EmailSignInView::kSavedEmailKey);
}

} // namespace

class EmailSignInTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;
    // Rebuilt in init, so its counts cover only the current test.
    std::unique_ptr<ServiceRequestLog> log;

    // Tests QVERIFY this pointer wherever the form may have been replaced, for example after
    // switching to WhatsApp and back.
    EmailSignInView* form() const { return fixture.emailForm(); }
    Navigator& navigator() const { return fixture.harness->navigator(); }
    SnackBarHost& snackBars() const { return fixture.harness->app().scope().snackBars(); }

    void fillIn(const QString& email, const QString& password) {
        typeInto(form()->emailField()->lineEdit(), email);
        typeInto(form()->passwordField()->lineEdit(), password);
    }

    // Presses "Sign In" and waits until the form is back or the page has moved on.
    bool submit() {
        // Returns false only if loading is still on after 10000 ms. A true result does not say
        // whether the sign-in worked.
        press(form()->signInButton());
        return QTest::qWaitFor([this] { return !fixture.harness->auth().isLoading(); }, 10000);
    }

    // Returns null unless the top route is a dialog. The dialog is the last of the navigator's
    // entry widgets.
    DeviceListDialog* openDialog() const {
        if (navigator().topKind() != RouteKind::Dialog) {
            return nullptr;
        }
        return qobject_cast<DeviceListDialog*>(navigator().entryWidgets().last());
    }

    // Two other machines are signed in to the complete demo account at a known time.
    void fillTheDeviceSlots() {
        // The fixed clock times become the sessions' last-login times. The system clock is
        // restored afterwards, so later sign-ins carry real times.
        dev::Clock& clock = fixture.service->clock();
        clock.setFixed(QDateTime(QDate(2025, 3, 5), QTime(23, 30), Qt::UTC));
        // Id 1 is the complete demo account. This first session has a name, an OS and an address.
        fixture.service->context().sessions.open("1", {"Laptop Kantor", "Windows 11", "10.0.0.2"});
        clock.setFixed(QDateTime(QDate(2025, 3, 6), QTime(1, 5), Qt::UTC));
        // This session has an empty name and OS, so the dialog lists it as an unknown device.
        fixture.service->context().sessions.open("1", {"", "", "10.0.0.3"});
        clock.useSystemTime();
        // With two sessions already open, the next sign-in from the form is the third device.
        QCOMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 2);
    }

private Q_SLOTS:
    void initTestCase() {
        // Local time is fixed, so the device list's times can be compared.
        qputenv("TZ", "Asia/Jakarta");
        tzset();
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void init() {
        fixture.service->revokeAllSessions();
        log = std::make_unique<ServiceRequestLog>();
        QVERIFY(fixture.openSignInPage());
    }

    void cleanup() {
        fixture.close();
        log.reset();
    }

    void theFormShowsItsControls() {
        QCOMPARE(form()->emailField()->label(), QString("Email"));
        QCOMPARE(form()->emailField()->lineEdit()->placeholderText(), EmailSignInView::kEmailHint);
        QCOMPARE(form()->passwordField()->label(), QString("Password"));
        QCOMPARE(form()->passwordField()->lineEdit()->placeholderText(), QString("Password"));
        QVERIFY(form()->passwordField()->isTextHidden());
        QVERIFY(form()->passwordField()->visibilityToggle());
        QVERIFY(!form()->emailField()->isPassword());
        QCOMPARE(form()->rememberMeBox()->text(), QString("Ingat saya"));
        QCOMPARE(form()->signInButton()->text(), QString("Sign In"));
        QVERIFY(form()->signInButton()->isEnabled());
        QVERIFY(form()->signInButton()->fillsWidth());
        QCOMPARE(form()->whatsAppButton()->text(), QString("Login Menggunakan WhatsApp"));
        QVERIFY(!form()->whatsAppButton()->icon().isNull());
        // The separator is found by its text among all labels, wherever it sits in the layout.
        bool separator = false;
        for (QLabel* label : form()->findChildren<QLabel*>()) {
            separator = separator || label->text() == "Atau";
        }
        QVERIFY(separator);
    }

    void theRememberedAddressIsRestored_data() {
        // An empty optional means the key is left unset before the page opens.
        QTest::addColumn<std::optional<bool>>("rememberMe");
        QTest::addColumn<std::optional<QString>>("savedEmail");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("nothing stored")
            << std::optional<bool>() << std::optional<QString>() << "" << false;
        QTest::newRow("remembered")
            << std::optional<bool>(true) << std::optional<QString>("ani@velora.id")
            << "ani@velora.id" << true;
        // The box follows the stored flag even when no address is stored, and the field stays
        // empty.
        QTest::newRow("remembered without address")
            << std::optional<bool>(true) << std::optional<QString>() << "" << true;
        // A stored address is ignored when the flag is false.
        QTest::newRow("not to be remembered")
            << std::optional<bool>(false) << std::optional<QString>("ani@velora.id") << "" << false;
    }

    void theRememberedAddressIsRestored() {
        QFETCH(std::optional<bool>, rememberMe);
        QFETCH(std::optional<QString>, savedEmail);
        QFETCH(QString, shown);
        QFETCH(bool, ticked);
        // The page is closed and reopened so the preferences written in the callback exist before
        // the form reads them.
        fixture.close();
        QVERIFY(fixture.openSignInPage([&] {
            if (rememberMe) {
                Preferences::instance().setBool(EmailSignInView::kRememberMeKey, *rememberMe);
            }
            if (savedEmail) {
                Preferences::instance().setString(EmailSignInView::kSavedEmailKey, *savedEmail);
            }
        }));
        QCOMPARE(form()->emailField()->text(), shown);
        QCOMPARE(form()->rememberMeBox()->isChecked(), ticked);
        // rememberMe() must agree with the checkbox state.
        QCOMPARE(form()->rememberMe(), ticked);
        QVERIFY(form()->passwordField()->text().isEmpty());
    }

    void aTickedBoxStoresTheAddressEvenWhenSignInFails() {
        // The trailing blank checks that the address is stored without trimming.
        fillIn("mahasiswa@velora.id ", "salah");
        press(form()->rememberMeBox());
        QVERIFY(form()->rememberMe());
        QVERIFY(submit());
        QTRY_COMPARE(snackBars().currentText(), kWrongCredentials);
        // The preferences are written on submit even though the service refused the login.
        QCOMPARE(rememberMePreference(), std::optional<bool>(true));
        // As typed, the trailing blank included.
        QCOMPARE(savedEmailPreference(), std::optional<QString>("mahasiswa@velora.id "));

        // A form started afresh shows it, ticked, and nothing else of what was typed.
        press(form()->whatsAppButton());
        // Switching to WhatsApp and back rebuilds the email form, which reads the stored
        // preferences again. The button that returns to the form is found by its email label.
        auto* whatsApp =
            findVisible<SecondaryButton>(fixture.signInTab(), "Login Menggunakan Email");
        QVERIFY(whatsApp);
        press(whatsApp);
        QVERIFY(form());
        QCOMPARE(form()->emailField()->text(), QString("mahasiswa@velora.id "));
        QVERIFY(form()->rememberMeBox()->isChecked());
        // The password is never restored, only the stored address.
        QVERIFY(form()->passwordField()->text().isEmpty());
    }

    void untickingRemovesTheStoredAddress() {
        fixture.close();
        QVERIFY(fixture.openSignInPage([] {
            Preferences::instance().setBool(EmailSignInView::kRememberMeKey, true);
            Preferences::instance().setString(EmailSignInView::kSavedEmailKey, "ani@velora.id");
        }));
        QVERIFY(form()->rememberMeBox()->isChecked());
        press(form()->rememberMeBox());
        // Unticking happens before submit. The preferences are written when the form is sent.
        QVERIFY(!form()->rememberMe());
        typeInto(form()->passwordField()->lineEdit(), "salah");
        QVERIFY(submit());
        QTRY_COMPARE(snackBars().currentText(), kWrongCredentials);
        QCOMPARE(rememberMePreference(), std::optional<bool>(false));
        // Unticking removes the saved address entirely rather than storing an empty one.
        QCOMPARE(savedEmailPreference(), std::nullopt);
    }

    void theTextsGoOutAsTyped_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("both empty") << ""
                                    << "" << false;
        // An empty password is still sent, and the refusal comes from the service.
        QTest::newRow("empty password") << SignInFixture::kCompleteUser << "" << false;
        QTest::newRow("wrong password") << SignInFixture::kCompleteUser << "salah" << false;
        // A leading blank is sent unchanged, so the service does not recognise the account even
        // with the right password.
        QTest::newRow("a leading blank is kept")
            << " " + SignInFixture::kCompleteUser << SignInFixture::kPassword << false;
        QTest::newRow("right") << SignInFixture::kCompleteUser << SignInFixture::kPassword << true;
    }

    void theTextsGoOutAsTyped() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, signedIn);
        fillIn(email, password);
        QVERIFY(submit());
        // Exactly one POST in every row, including empty fields. The form sends without checking
        // them first.
        QCOMPARE(log->count("POST", kLoginPath), 1);
        if (signedIn) {
            QTRY_VERIFY(isTabShellAlone(navigator()));
            QVERIFY(!snackBars().isShowing());
            return;
        }
        // The service's refusal, on red; the form stays.
        QTRY_COMPARE(snackBars().currentText(), kWrongCredentials);
        // The red background that marks the refusal, given as an ARGB value.
        QCOMPARE(snackBars().currentBackground(), QColor(0xFFF44336));
        QCOMPARE(navigator().routeNames(), QStringList{"/auth"});
        QVERIFY(form());
        // After a refusal the email is kept exactly as typed.
        QCOMPARE(form()->emailField()->text(), email);
    }

    void aSpinnerReplacesTheFormWhileSigningIn() {
        fillIn(SignInFixture::kCompleteUser, "salah");
        // QPointer turns null if the view itself is destroyed. The view must survive while only
        // its inner form is rebuilt.
        QPointer<EmailSignInView> view = form();
        press(view->signInButton());
        // Checked right after the press, before any reply arrives, so the spinner must appear at
        // once.
        QVERIFY(view->isShowingSpinner());
        auto* spinner = firstVisible<ProgressSpinner>(view);
        QVERIFY(spinner);
        // The spinner sits in a box of fixed height, so the layout does not jump while it shows.
        QCOMPARE(spinner->parentWidget()->height(), EmailSignInView::kSpinnerBoxHeight);
        // The input fields do not exist while the spinner shows, so emailField() is null.
        QVERIFY(!view->emailField());
        QTRY_VERIFY(!view->isShowingSpinner());
        // The texts come back into a form built again.
        QCOMPARE(view->emailField()->text(), SignInFixture::kCompleteUser);
        QCOMPARE(view->passwordField()->text(), QString("salah"));
    }

    void theThirdDeviceGetsTheDeviceList() {
        fillTheDeviceSlots();
        fillIn(SignInFixture::kCompleteUser, SignInFixture::kPassword);
        QVERIFY(submit());
        // QTRY waits for the login reply that opens the dialog.
        QTRY_VERIFY(openDialog());
        DeviceListDialog* dialog = openDialog();
        QCOMPARE(dialog->title(), DeviceListDialog::kConnectedTitle);
        QVERIFY(!snackBars().isShowing());
        // One card for each of the two sessions opened in fillTheDeviceSlots.
        QCOMPARE(dialog->cards().size(), 2);
        QCOMPARE(dialog->cards().at(0)->deviceName(), QString("Laptop Kantor"));
        // The first session opened at 23:30 UTC on 5 March, plus 7 hours, giving 06:30 on 6 March.
        // Note the trailing space.
        QCOMPARE(dialog->cards().at(0)->lastLoginText(),
                 QString("Terakhir login: 06:30 2025 March 06 "));
        // A session without a name is an unknown device.
        QCOMPARE(dialog->cards().at(1)->deviceName(), QString("Perangkat Tidak Dikenal"));
        // The second session opened at 01:05 UTC, plus 7 hours, giving 08:05 the same day.
        QCOMPARE(dialog->cards().at(1)->lastLoginText(),
                 QString("Terakhir login: 08:05 2025 March 06 "));
        for (DeviceCard* card : dialog->cards()) {
            QVERIFY(card->signOutButton());
            // Each sign-out button's accessible name ends in the card's displayed device name.
            QCOMPARE(card->signOutButton()->accessibleName(), "Logout " + card->deviceName());
        }

        // Ending one session closes the dialog once the service has ended it and frees a place.
        press(dialog->cards().at(0)->signOutButton());
        // The dialog closes only after the service has ended the session, which the next check
        // confirms.
        QTRY_COMPARE(navigator().topKind(), RouteKind::Page);
        QTRY_COMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 1);
        QVERIFY(!snackBars().isShowing());
        QVERIFY(form());
        // The filled form is submitted again. With one slot free it succeeds, and the session
        // count returns to 2.
        QVERIFY(submit());
        QTRY_VERIFY(isTabShellAlone(navigator()));
        QCOMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 2);
    }

    void theDialogClosesWithoutSigningAnyoneOut_data() {
        QTest::addColumn<bool>("tapOutside");
        QTest::newRow("Tutup") << false;
        QTest::newRow("a tap outside") << true;
    }

    void theDialogClosesWithoutSigningAnyoneOut() {
        QFETCH(bool, tapOutside);
        fillTheDeviceSlots();
        fillIn(SignInFixture::kCompleteUser, SignInFixture::kPassword);
        QVERIFY(submit());
        QTRY_VERIFY(openDialog());
        DeviceListDialog* dialog = openDialog();
        QCOMPARE(dialog->closeButton()->text(), QString("Tutup"));
        if (tapOutside) {
            // The top entry is the dialog's barrier. A click at (5, 5) from its corner lands
            // outside the dialog box.
            QWidget* barrier = navigator().topEntry();
            QTest::mouseClick(barrier->window()->windowHandle(), Qt::LeftButton, {},
                              inWindow(barrier, QPoint(5, 5)));
        } else {
            press(dialog->closeButton());
        }
        // Plain compare with no wait: the dialog is closed as soon as the click or press returns.
        QCOMPARE(navigator().topKind(), RouteKind::Page);
        QCOMPARE(navigator().routeNames(), QStringList{"/auth"});
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QCOMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 2);
        // No delete-token request was sent, so closing the dialog signs no one out.
        QCOMPARE(log->count("POST", "/api/auth/delete-token/"), 0);
    }

    void theWhatsAppDialogAsksToSignOneOut() {
        fillTheDeviceSlots();
        AuthProvider& auth = fixture.harness->auth();
        // Called on the provider directly. false means the sign-in was refused, and the provider
        // keeps the devices the service reported.
        QCOMPARE(QCoro::waitFor(
                     auth.signInWithEmail(SignInFixture::kCompleteUser, SignInFixture::kPassword)),
                 false);
        QCOMPARE(auth.devices().size(), 2);
        // Opened directly with the flag set to true. This selects the title that asks the user to
        // log out of one device, unlike kConnectedTitle.
        showDeviceListDialog(form(), true);
        DeviceListDialog* dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(
            dialog->title(),
            QString::fromUtf8("Silahkan Logout dari Salah Satu Device\u00A0di\u00A0Bawah Ini"));
        QCOMPARE(dialog->cards().size(), 2);
        QVERIFY(dialog->cards().at(1)->signOutButton());
    }

    void aDeviceWithoutSessionsHasNoTimeAndNoButton() {
        DeviceModel device;
        // A default device model has no sessions. Both callbacks do nothing.
        DeviceListDialog dialog(
            {device}, false, [](const QString&) {}, [] {});
        QCOMPARE(dialog.cards().size(), 1);
        QCOMPARE(dialog.cards().at(0)->deviceName(), QString("Perangkat Tidak Dikenal"));
        // A device without a session gets neither a login time nor a sign-out button.
        QVERIFY(dialog.cards().at(0)->lastLoginText().isEmpty());
        QVERIFY(!dialog.cards().at(0)->signOutButton());
    }

    void theDialogTakesTheDevicesAsTheyAreWhenOpened() {
        fillTheDeviceSlots();
        AuthProvider& auth = fixture.harness->auth();
        QCOMPARE(QCoro::waitFor(
                     auth.signInWithEmail(SignInFixture::kCompleteUser, SignInFixture::kPassword)),
                 false);
        showDeviceListDialog(form(), false);
        // A later refusal with fewer devices does not change the open dialog.
        fixture.service->context().sessions.closeAllOf("1");
        fixture.service->context().sessions.open("1", {"Ponsel", "Android", "10.0.0.4"});
        fixture.service->context().sessions.open("1", {"Ponsel 2", "Android", "10.0.0.5"});
        QCOMPARE(QCoro::waitFor(
                     auth.signInWithEmail(SignInFixture::kCompleteUser, SignInFixture::kPassword)),
                 false);
        // The provider now holds the new list.
        QCOMPARE(auth.devices().first().sessions.first().deviceName, QString("Ponsel"));
        // The open dialog still shows the cards it was built with.
        QCOMPARE(openDialog()->cards().at(0)->deviceName(), QString("Laptop Kantor"));
    }

    void typedTextSurvivesASwitchToSignUpAndBack() {
        QPointer<EmailSignInView> view = form();
        fillIn("ani@velora.id", "rahasia");
        AuthView* auth = fixture.authView();
        // Tab 1 is the other tab. The test waits for each slide animation to finish before
        // checking.
        press(auth->tabStrip()->tab(1));
        QTRY_VERIFY(!auth->tabView()->isAnimating());
        QCOMPARE(auth->tabController().index(), 1);
        press(auth->tabStrip()->tab(0));
        QTRY_VERIFY(!auth->tabView()->isAnimating());
        QVERIFY(view);
        // The form is the same object as before, so switching tabs did not rebuild it or lose its
        // texts.
        QCOMPARE(form(), view.data());
        QCOMPARE(view->emailField()->text(), QString("ani@velora.id"));
        QCOMPARE(view->passwordField()->text(), QString("rahasia"));
    }
};

QTEST_MAIN(EmailSignInTest)
#include "tst_email_sign_in.moc"
