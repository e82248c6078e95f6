/*
 * Widget tests for the WhatsApp one-time-code sign-in view of the Sign In tab, run against a
 * development service reached through a fault proxy. initTestCase starts the service once behind
 * the proxy. Before each test, init revokes all sessions, starts a fresh request log, opens the
 * sign-in page and switches it to the WhatsApp view. Tests go from the number step through the
 * code step to a verify request, chiefly through reachCodeStep and signInWith. They check labels,
 * snack bar text and colour, and request counts. Proxy rules hold or fail replies and are cleared
 * in cleanup, so no rule carries over to the next test.
 */
#include "accounts/account_store.h"
#include "core/service_context.h"
#include "core/ui/snack_bar_host.h"
#include "features/auth/sign_in/views/device_list_view.h"
#include "features/auth/sign_in/views/whatsapp_sign_in_view.h"
#include "features/auth/sign_in/widgets/device_card.h"
#include "presentation/widgets/secondary_button.h"
#include "sessions/session_store.h"
#include "support/client_requests.h"
#include "support/one_time_code_driving.h"
#include "support/send_failure_rows.h"
#include "support/service_request_log.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

// Request paths that the log and the proxy match on: one asks for a code, the other checks it.
const QString kSendPath = QStringLiteral("/api/auth/login/whatsapp");
const QString kVerifyPath = QStringLiteral("/api/auth/login/verify-otp");
// The complete demo account's number, as typed and as sent.
const QString kTyped = QStringLiteral("81234567890");
// This is kTyped with "62" put in front, the same way the leading-zero row shows a typed number
// going out.
const QString kPhone = QStringLiteral("6281234567890");

} // namespace

// The WhatsApp code sign-in of the Sign In tab against the development service.
class WhatsAppSignInTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;
    // Every service request passes through this proxy, so a test can hold, fail or refuse replies.
    FaultProxy proxy;
    // Recreated in init, so each test's counts start at zero.
    std::unique_ptr<ServiceRequestLog> log;

    // Null when there is no Sign In tab or it shows another view, because qobject_cast then fails.
    WhatsAppSignInView* view() const {
        SignInView* tab = fixture.signInTab();
        return tab ? qobject_cast<WhatsAppSignInView*>(tab->currentView()) : nullptr;
    }
    // Built anew on each call from the view's current steps form, so view() must not be null here.
    OneTimeCodeDriver driver() const { return {view()->steps()}; }
    Navigator& navigator() const { return fixture.harness->navigator(); }
    SnackBarHost& snackBars() const { return fixture.harness->app().scope().snackBars(); }

    // Sends a code to `typed` and waits for the code step.
    bool reachCodeStep(const QString& typed = kTyped) {
        driver().typeNumber(typed);
        driver().pressNumberButton();
        // Returns false if the code step has not appeared within 10 s.
        return QTest::qWaitFor([this] { return view()->steps()->otpSent(); }, 10000);
    }

    // Presses "Sign In" of the code step and waits until the session is done.
    bool signInWith(const QString& code) {
        driver().typeCode(code);
        driver().pressCodeButton();
        // Waits on the auth loading flag rather than on a route, so it returns true for refused
        // codes as well as accepted ones.
        return QTest::qWaitFor([this] { return !fixture.harness->auth().isLoading(); }, 10000);
    }

    // Two other machines hold the account's places; the code sign-in then opens the device list.
    DeviceListDialog* openDeviceLimitDialog() {
        // These sessions are opened directly in the service's store, so no request passes the
        // proxy or the log.
        dev::SessionStore& sessions = fixture.service->context().sessions;
        sessions.open("1", {"Laptop Kantor", "Windows 11", "10.0.0.2"});
        sessions.open("1", {"Tablet Rumah", "Android 14", "10.0.0.3"});
        // If any stage fails the result is null, which the callers check with QVERIFY. The code
        // used is the last one the service issued for kPhone.
        if (!reachCodeStep() || !signInWith(fixture.service->lastOtpCode(kPhone)) ||
            !QTest::qWaitFor([this] { return navigator().topKind() == RouteKind::Dialog; })) {
            return nullptr;
        }
        // The dialog is the navigator's newest entry.
        return qobject_cast<DeviceListDialog*>(navigator().entryWidgets().last());
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        // Runs once for the whole class, and the error text explains a failed start.
        QVERIFY2(fixture.startServiceBehind(proxy, &error), qPrintable(error));
    }

    void init() {
        // Clears sessions left by an earlier test, so the session counts below start from zero.
        fixture.service->revokeAllSessions();
        log = std::make_unique<ServiceRequestLog>();
        QVERIFY(fixture.openSignInPage());
        // The page opens on the email form, and its WhatsApp button swaps in the view under test.
        press(fixture.emailForm()->whatsAppButton());
        QVERIFY(view());
        QTRY_VERIFY(view()->isVisible());
    }

    void cleanup() {
        // The fixture is closed before the log goes. Clearing the rules and turning off refusing
        // lets the next test start with a proxy that passes everything.
        fixture.close();
        log.reset();
        proxy.clearRules();
        proxy.setRefusing(false);
    }

    void theNumberStepShowsItsControls() {
        OtpStepsForm* steps = view()->steps();
        QVERIFY(!steps->otpSent());
        QCOMPARE(steps->numberField()->label(), QString("Nomor WhatsApp"));
        QCOMPARE(steps->numberField()->lineEdit()->placeholderText(), QString("812 3456 7890"));
        QVERIFY(!steps->numberField()->prefixLabel());
        QVERIFY(steps->numberButton()->isVisible());
        QCOMPARE(steps->numberButton()->text(), QString("Kirim OTP"));
        QVERIFY(steps->numberButton()->fillsWidth());
        QVERIFY(!steps->codeField()->isVisible());
        QCOMPARE(view()->switchToEmailButton()->text(), QString("Login Menggunakan Email"));
        QVERIFY(!view()->switchToEmailButton()->icon().isNull());
        bool separator = false;
        // The separator is found by its text among all labels, and it counts only if it is
        // visible.
        for (QLabel* label : view()->findChildren<QLabel*>()) {
            separator = separator || (label->text() == "Atau" && label->isVisible());
        }
        QVERIFY(separator);
    }

    void anEmptyNumberIsRefusedWithoutARequest() {
        driver().pressNumberButton();
        QCOMPARE(view()->steps()->numberField()->errorText(), QString("Nomor tidak boleh kosong"));
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        // No send at all shows that the empty number is caught in the client.
        QCOMPARE(log->count("POST", kSendPath), 0);
        QVERIFY(!view()->steps()->otpSent());
    }

    void theNumberGoesOutAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("accountPhone");
        // "81234567890" goes out as "6281234567890".
        QTest::newRow("national part") << kTyped << kPhone;
        // A leading zero stays: 62 followed by 0812...
        QTest::newRow("leading zero") << "0812 555"
                                      << "620812 555";
    }

    void theNumberGoesOutAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, accountPhone);
        dev::AccountStore& accounts = fixture.service->context().accounts;
        // The account's phone is set for a moment to the row's number, so the service knows the
        // number that is sent.
        std::optional<dev::Account> account = accounts.findByEmail(SignInFixture::kCompleteUser);
        QVERIFY(account);
        const std::optional<QString> original = account->phoneNumber;
        account->phoneNumber = accountPhone;
        accounts.update(*account);

        QVERIFY(reachCodeStep(typed));
        // Restored as soon as the code step is reached, before the checks below.
        account->phoneNumber = original;
        accounts.update(*account);
        QCOMPARE(log->count("POST", kSendPath), 1);
        QVERIFY(!fixture.service->lastOtpCode(accountPhone).isEmpty());
        // The confirmation shows "+" and the full number as the service got it.
        QCOMPARE(snackBars().currentText(), "OTP dikirim ke +" + accountPhone);
        QVERIFY(snackBars().currentBackground() != authErrorColor());
        // The code step with its countdown.
        OtpStepsForm* steps = view()->steps();
        QCOMPARE(steps->codeField()->label(), QString("Kode OTP"));
        QCOMPARE(steps->codeField()->lineEdit()->placeholderText(),
                 QString("Masukkan 6 digit kode"));
        QCOMPARE(steps->codeButton()->text(), QString("Sign In"));
        QVERIFY(!steps->numberField()->isVisible());
        // The countdown starts at 300 s, shown as 05:00, and resending stays disabled until it
        // ends.
        QCOMPARE(driver().resendLabel(), QString("Kirim Ulang dalam (05:00)"));
        QVERIFY(!driver().resendEnabled());
        // Up to 3 s is allowed for the first one-second tick to reach 04:59.
        QTRY_COMPARE_WITH_TIMEOUT(driver().resendLabel(), QString("Kirim Ulang dalam (04:59)"),
                                  3000);
    }

    void anUnknownNumberIsReportedInRed() {
        // No account has this number, so the service refuses to send.
        driver().typeNumber("89999999999");
        driver().pressNumberButton();
        QTRY_COMPARE(snackBars().currentText(), QString("Nomor WhatsApp tidak terdaftar"));
        QCOMPARE(snackBars().currentBackground(), authErrorColor());
        QVERIFY(!view()->steps()->otpSent());
    }

    void sendFailuresBlameTheNumberOnlyWhenRefused_data() {
        // Besides the fault column, each row carries the expected text. The view's not-registered
        // text is given so the helper can use it for the row where the service refuses.
        addSendFailureRows(WhatsAppSignInView::kNotRegisteredText);
    }

    void sendFailuresBlameTheNumberOnlyWhenRefused() {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        // Only the send path fails; the page itself has already loaded.
        injectSendFailure(proxy, fault, "POST", kSendPath);
        driver().typeNumber(kTyped);
        driver().pressNumberButton();
        QTRY_COMPARE(snackBars().currentText(), text);
        QCOMPARE(snackBars().currentBackground(), authErrorColor());
        QVERIFY(!view()->steps()->otpSent());
        // The number can be sent again.
        QCOMPARE(view()->steps()->numberButton()->text(), QString("Kirim OTP"));
        QVERIFY(view()->steps()->numberButton()->isEnabled());
    }

    void aSecondPressWhileTheCodeIsSentSendsNothing() {
        // Only the first send's reply is held. The service still handles that request, as the
        // issued code below shows.
        proxy.add(FaultRule::holdReply("POST", kSendPath).once());
        driver().typeNumber(kTyped);
        driver().pressNumberButton();
        // Waiting until the reply is held keeps the button in its busy state for the checks that
        // follow.
        QTRY_COMPARE(proxy.heldReplyCount(), 1);
        OtpStepsForm* steps = view()->steps();
        QCOMPARE(steps->numberButton()->text(), QString("Mengirim..."));
        QVERIFY(!steps->numberButton()->isEnabled());
        // Neither a second press nor Enter in the field asks for another code.
        driver().pressNumberButton();
        QTest::keyClick(steps->numberField()->lineEdit(), Qt::Key_Return);
        // The service has issued the code even though the client has no reply yet.
        const QString code = fixture.service->lastOtpCode(kPhone);
        QVERIFY(!code.isEmpty());

        proxy.releaseReplies();
        QTRY_VERIFY(steps->otpSent());
        // Once the client is quiet, any second send would already be in the log.
        QVERIFY(waitClientQuiet());
        QCOMPARE(log->count("POST", kSendPath), 1);
        QCOMPARE(steps->numberButton()->text(), QString("Kirim OTP"));
        QVERIFY(steps->numberButton()->isEnabled());
        // The one code sent is still the valid one.
        driver().typeCode(code);
        driver().pressCodeButton();
        // A successful sign-in leaves only the tab shell on the navigator.
        QTRY_VERIFY_WITH_TIMEOUT(isTabShellAlone(navigator()), 10000);
        QCOMPARE(fixture.harness->auth().user()->email, SignInFixture::kCompleteUser);
    }

    void shortCodesAreRefusedWithoutARequest_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << "";
        // "12345" is one digit short of six.
        QTest::newRow("five characters") << "12345";
    }

    void shortCodesAreRefusedWithoutARequest() {
        QFETCH(QString, code);
        QVERIFY(reachCodeStep());
        driver().typeCode(code);
        driver().pressCodeButton();
        QCOMPARE(view()->steps()->codeField()->errorText(), QString("Kode OTP harus 6 digit"));
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QCOMPARE(log->count("POST", kVerifyPath), 0);
    }

    void refusedCodesShowTheSessionsTextInRed_data() {
        QTest::addColumn<QString>("code");
        // Longer codes and other characters are left to the service.
        QTest::newRow("wrong six digits") << "000000";
        // Seven characters passes the client's check and reaches the service.
        QTest::newRow("seven characters") << "1234567";
        QTest::newRow("letters") << "abcdef";
    }

    void refusedCodesShowTheSessionsTextInRed() {
        QFETCH(QString, code);
        QVERIFY(reachCodeStep());
        // Guards against "000000" happening to be the issued code.
        QVERIFY(code != fixture.service->lastOtpCode(kPhone));
        QVERIFY(signInWith(code));
        QCOMPARE(log->count("POST", kVerifyPath), 1);
        QTRY_COMPARE(snackBars().currentText(), QString("Kode OTP yang Anda masukkan salah."));
        QCOMPARE(snackBars().currentBackground(), authErrorColor());
        // Still the code step with the typed code.
        QVERIFY(view()->steps()->otpSent());
        // The typed code is kept so it can be corrected.
        QCOMPARE(view()->steps()->codeText(), code);
        QCOMPARE(view()->steps()->codeButton()->text(), QString("Sign In"));
        QVERIFY(view()->steps()->codeButton()->isEnabled());
    }

    void theRightCodeSignsIn() {
        QVERIFY(reachCodeStep());
        driver().typeCode(fixture.service->lastOtpCode(kPhone));
        driver().pressCodeButton();
        // While the check runs the button waits.
        QCOMPARE(view()->steps()->codeButton()->text(), QString("Memverifikasi..."));
        QVERIFY(!view()->steps()->codeButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(isTabShellAlone(navigator()), 10000);
        QCOMPARE(fixture.harness->auth().user()->email, SignInFixture::kCompleteUser);
        QVERIFY(fixture.harness->secureStore().values().contains("auth_token"));
        // Exactly one session exists, the one just opened.
        QCOMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 1);
    }

    void afterTheCountdownKirimUlangSendsANewCode() {
        QVERIFY(reachCodeStep());
        driver().finishCountdown();
        QCOMPARE(driver().resendLabel(), QString("Kirim Ulang"));
        QVERIFY(driver().resendEnabled());
        // At 0 the flow still counts; only the next tick stops it.
        QCOMPARE(view()->steps()->flow().isCounting(), true);
        // The tick after 0 stops the timer.
        view()->steps()->flow().tick();
        QVERIFY(!view()->steps()->flow().isCounting());

        // Hiding the snack bar and clearing the log means the checks below see only the resend.
        snackBars().hide();
        log->clear();
        // With an empty code field: nothing is checked, a new code goes out.
        press(view()->steps()->resendRow()->resendButton());
        QTRY_COMPARE(log->count("POST", kSendPath), 1);
        QTRY_COMPARE(snackBars().currentText(), "OTP dikirim ke +" + kPhone);
        QVERIFY(view()->steps()->codeField()->errorText().isEmpty());
        QVERIFY(view()->steps()->otpSent());
        // A resend restarts the countdown at 05:00.
        QCOMPARE(driver().resendLabel(), QString("Kirim Ulang dalam (05:00)"));
        QVERIFY(view()->steps()->flow().isCounting());
    }

    void backFromTheCodeStepKeepsTheNumber() {
        QVERIFY(reachCodeStep());
        // A partial code and one tick show that going back clears both the code and the countdown.
        driver().typeCode("123");
        view()->steps()->flow().tick();
        driver().pressBack();
        OtpStepsForm* steps = view()->steps();
        QVERIFY(!steps->otpSent());
        QCOMPARE(steps->numberField()->text(), kTyped);
        QVERIFY(steps->codeText().isEmpty());
        QVERIFY(!steps->flow().isCounting());
        QTRY_VERIFY(steps->numberField()->isVisible());

        // A new send starts a fresh countdown of 300 s.
        driver().pressNumberButton();
        QTRY_VERIFY(steps->otpSent());
        // 300 s is the full countdown, shown as 05:00 below.
        QCOMPARE(steps->flow().countdown(), 300);
        QCOMPARE(driver().resendLabel(), QString("Kirim Ulang dalam (05:00)"));

        // Back in the number step leaves the page on its tabs with this view shown.
        driver().pressBack();
        QVERIFY(!steps->otpSent());
        driver().pressBack();
        QCOMPARE(fixture.authView()->currentBody(), AuthView::Body::Tabs);
        // The tab still shows the WhatsApp view after going back.
        QVERIFY(view());
        QVERIFY(!fixture.harness->auth().user());
    }

    void theDeviceLimitOpensTheListToSignOutOf() {
        dev::SessionStore& sessions = fixture.service->context().sessions;
        sessions.open("1", {"Laptop Kantor", "Windows 11", "10.0.0.2"});
        sessions.open("1", {"Tablet Rumah", "Android 14", "10.0.0.3"});
        QVERIFY(reachCodeStep());
        QVERIFY(signInWith(fixture.service->lastOtpCode(kPhone)));
        // The dialog route stands where a failure message would otherwise be.
        QTRY_COMPARE(navigator().topKind(), RouteKind::Dialog);
        auto* dialog = qobject_cast<DeviceListDialog*>(navigator().entryWidgets().last());
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), DeviceListDialog::kSignOutOneTitle);
        // Two cards, one for each session the test opened.
        QCOMPARE(dialog->cards().size(), 2);
        // The dialog instead of a message: the snack bar still has the send's confirmation.
        QCOMPARE(snackBars().currentText(), "OTP dikirim ke +" + kPhone);
        QVERIFY(!fixture.harness->auth().user());
    }

    void aDeviceSignOutHoldsTheButtonsUntilTheServiceHasEndedIt() {
        // QPointer makes a deleted dialog read as null instead of a dangling pointer.
        QPointer<DeviceListDialog> dialog = openDeviceLimitDialog();
        QVERIFY(dialog);
        // The wildcard matches any token id in the path.
        const QString deletePath = QStringLiteral("/api/auth/delete-token/*");
        // Counted from this point, because the proxy's count is not reset between tests.
        const int sentBefore = proxy.requestCount("POST", deletePath);
        proxy.add(FaultRule::holdReply("POST", deletePath).once());
        press(dialog->cards().at(0)->signOutButton());
        QTRY_COMPARE(proxy.heldReplyCount(), 1);
        // Still open until the reply says the session has ended.
        QCOMPARE(navigator().topKind(), RouteKind::Dialog);
        // Every sign-out button is disabled while one sign-out is pending.
        for (QAbstractButton* button : dialog->signOutButtons()) {
            QVERIFY(!button->isEnabled());
        }
        // This press on a disabled button must send nothing, so only one more request is expected
        // below.
        press(dialog->cards().at(1)->signOutButton());
        proxy.releaseReplies();
        // The dialog closes once the held reply arrives.
        QTRY_COMPARE(navigator().topKind(), RouteKind::Page);
        QVERIFY(waitClientQuiet());
        QCOMPARE(proxy.requestCount("POST", deletePath), sentBefore + 1);
        // One of the two sessions opened by the test has ended: 2 − 1 = 1.
        QCOMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 1);
    }

    // Rows give a fault and the sentence expected for it.
    void aFailedDeviceSignOutKeepsTheDialogAndSaysSo_data() { addOutageRows(); }

    void aFailedDeviceSignOutKeepsTheDialogAndSaysSo() {
        QFETCH(QString, fault);
        QFETCH(QString, sentence);
        QPointer<DeviceListDialog> dialog = openDeviceLimitDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->failureText().isEmpty());
        // Only the token-deletion path fails.
        injectSendFailure(proxy, fault, "POST", QStringLiteral("/api/auth/delete-token/*"));
        press(dialog->cards().at(0)->signOutButton());
        QTRY_VERIFY(!dialog->failureText().isEmpty());
        QCOMPARE(dialog->failureText(), "Gagal mengakhiri sesi perangkat: " + sentence);
        // The failure label is found by its object name and must be visible.
        QVERIFY(dialog->findChild<QLabel*>("signOutFailure")->isVisible());
        QCOMPARE(navigator().topKind(), RouteKind::Dialog);
        // A dropped reply comes after the service has acted; the others never reach it.
        QCOMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser),
                 fault == QLatin1String("drop") ? 1 : 2);
        // Another try is possible, and "Tutup" still closes the dialog.
        QVERIFY(dialog->cards().at(0)->signOutButton()->isEnabled());
        // Closing the dialog without ending a session returns to the page, and nobody is signed
        // in.
        press(dialog->closeButton());
        QCOMPARE(navigator().topKind(), RouteKind::Page);
        QVERIFY(!fixture.harness->auth().user());
    }
};

// Creates the application and runs the private slots, with init and cleanup around each test.
QTEST_MAIN(WhatsAppSignInTest)
#include "tst_whatsapp_sign_in.moc"
