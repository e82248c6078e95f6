/*
 * Drives the one-time-code verification page from start to finish against a development service
 * reached through a fault proxy, so single requests can be made to fail. Each test starts in init
 * from a fresh sign-up with its own email and phone digits and waits until the page is shown. Only
 * then does init create the request log, so requests() counts just what the test itself sends.
 * page() is looked up again on every call because the auth view can change its body, and driver()
 * wraps the current page's steps form. cleanup closes the app and returns the proxy to passing
 * everything, so one test's faults never reach the next.
 */
#include "accounts/account_store.h"
#include "core/service_context.h"
#include "core/ui/snack_bar_host.h"
#include "features/auth/otp/views/otp_by_google_view.h"
#include "features/auth/widgets/auth_message_colors.h"
#include "presentation/widgets/tab_controller.h"
#include "presentation/widgets/tab_strip.h"
#include "presentation/widgets/tab_strip_button.h"
#include "presentation/widgets/themed_label.h"
#include "support/await_task.h"
#include "support/client_requests.h"
#include "support/one_time_code_driving.h"
#include "support/send_failure_rows.h"
#include "support/service_request_log.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {
// Matched as prefixes by requests(), so anything after the path, such as an id or query, still
// counts as the same endpoint.
const QString kSendPath = QStringLiteral("/api/whatsapp-gateway/send-otp/");
const QString kVerifyPath = QStringLiteral("/api/whatsapp-gateway/verify-otp/");
// Compared exactly against the current snack bar text after a rejected code.
const QString kWrongCode = QStringLiteral("Kode OTP yang Anda masukkan salah.");
} // namespace

// The account verification page after a sign-up (and after signing in to an unverified
// account) against the development service.
class AccountVerificationTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;
    // Sits between the app and the development service; tests add fault rules to it, and cleanup
    // clears them along with its refusing mode.
    FaultProxy proxy;
    // Created at the end of init, after sign-up, and reset in cleanup, so requests() may only be
    // called inside a test function.
    std::unique_ptr<ServiceRequestLog> log;
    // Raised once in every init and never reset, so neither repeated tests nor data rows ever
    // reuse an email or phone number.
    int accountsMade = 0;
    // A number of its own for each new account.
    QString typed;

    // Null while there is no auth view or while its body is not the verification view, so waiting
    // checks test it before use.
    OtpByGoogleView* page() const {
        AuthView* auth = fixture.authView();
        return auth ? qobject_cast<OtpByGoogleView*>(auth->body()) : nullptr;
    }
    // Built anew around the current page's steps on each call; it requires page() to be non-null,
    // so it is only used once the page is visible.
    OneTimeCodeDriver driver() const { return {page()->steps()}; }
    // The full number the service keys codes by. For example, typed 81299990001 gives
    // 6281299990001.
    QString phone() const { return "62" + typed; }
    Navigator& navigator() const { return fixture.harness->navigator(); }
    SnackBarHost& snackBars() const { return fixture.harness->app().scope().snackBars(); }
    AuthProvider& auth() const { return fixture.harness->auth(); }

    // Only lines that start with "POST " and the path count, so a GET to the same path is ignored.
    int requests(const QString& path) const {
        int n = 0;
        for (const QString& line : log->lines()) {
            n += line.startsWith("POST " + path) ? 1 : 0;
        }
        return n;
    }

    // Types the account's digits, presses send, then polls for up to ten seconds until the steps
    // report a sent code. It returns false on timeout, so callers wrap it in QVERIFY.
    bool reachCodeStep() {
        driver().typeNumber(typed);
        driver().pressNumberButton();
        return QTest::qWaitFor([this] { return page() && page()->steps()->otpSent(); }, 10000);
    }

    // The demo account that is not verified, as the demo data has it, or without its major.
    void resetUnverifiedAccount(bool withMajor) {
        // Changes the stored account directly in the service context, not through client requests.
        dev::AccountStore& accounts = fixture.service->context().accounts;
        std::optional<dev::Account> account = accounts.findByEmail(SignInFixture::kUnverifiedUser);
        QVERIFY(account);
        account->verified = false;
        // With a major the account gets major id "2"; without one the major is cleared. This
        // decides whether verification later ends on the complete body or on major selection.
        account->majorId = withMajor ? std::optional<QString>("2") : std::nullopt;
        accounts.update(*account);
    }

private Q_SLOTS:
    // Starts the service behind the proxy once for all tests; on failure the error text becomes
    // the failure message.
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startServiceBehind(proxy, &error), qPrintable(error));
    }

    // A new account signed up from the Sign Up tab, on the verification page.
    void init() {
        // Drops every session first, so the sign-in page opens signed out whatever the previous
        // test left behind.
        fixture.service->revokeAllSessions();
        // The counter is zero-padded to four digits. For example, the third init gives typed =
        // 81299990003.
        typed = QStringLiteral("8129999%1").arg(++accountsMade, 4, 10, QChar(u'0'));
        QVERIFY(fixture.openSignInPage());
        // Tab 1 is the Sign Up tab; the QTRY below polls until the controller reports it.
        press(fixture.authView()->tabStrip()->tab(1));
        QTRY_COMPARE(fixture.authView()->tabController().index(), 1);
        const QString email = QStringLiteral("verifikasi%1@velora.id").arg(accountsMade);
        // Signs up through the provider rather than by typing into the form, then waits for the
        // verification page to become visible.
        QVERIFY(awaitTask(auth().signUpWithEmail(email, "rahasia", "rahasia", "1", "Ani", "", "")));
        QTRY_VERIFY(page() && page()->isVisible());
        // A fresh log starts here, after sign-up, so sign-up traffic never shows in request
        // counts.
        log = std::make_unique<ServiceRequestLog>();
    }

    // Closes the app, drops the log and clears both the proxy rules and refusal, so nothing set by
    // one test carries over.
    void cleanup() {
        fixture.close();
        log.reset();
        proxy.clearRules();
        proxy.setRefusing(false);
    }

    void sendFailuresBlameTheNumberOnlyWhenRefused_data() {
        // Fills the fault and expected-text rows from a shared helper, given this page's own
        // send-failure text.
        addSendFailureRows(OtpByGoogleView::kSendFailedText);
    }

    void sendFailuresBlameTheNumberOnlyWhenRefused() {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        // Fails only the send-code POST; the wildcard covers anything after the send path.
        injectSendFailure(proxy, fault, "POST", "/api/whatsapp-gateway/send-otp/*");
        driver().typeNumber(typed);
        driver().pressNumberButton();
        // Waits for the row's text, then for the page to leave its busy state before checking that
        // the step did not advance.
        QTRY_COMPARE(snackBars().currentText(), text);
        QTRY_VERIFY(!page()->isBusy());
        QVERIFY(!page()->steps()->otpSent());
        // The pressed button was disabled meanwhile: the keyboard is back in the number field.
        QVERIFY(keyboardIsBackIn(page()->steps()->numberField()->lineEdit()));
    }

    void theNumberStep() {
        QCOMPARE(page()->titleLabel()->text(), QString("Verifikasi Nomor WhatsApp"));
        QCOMPARE(
            page()->lineLabel()->text(),
            QString("Masukkan nomor WhatsApp Anda yang aktif untuk menerima kode verifikasi."));
        OtpStepsForm* steps = page()->steps();
        QCOMPARE(steps->numberField()->label(), QString("No. Whatsapp"));
        QCOMPARE(steps->numberField()->lineEdit()->placeholderText(), QString("812 3456 7890"));
        QVERIFY(steps->numberField()->prefixLabel());
        QCOMPARE(steps->numberField()->prefixLabel()->text(), QString("+62"));
        QVERIFY(steps->numberField()->prefixLabel()->isVisible());
        QCOMPARE(steps->numberButton()->text(), QString("Kirim OTP"));
        QCOMPARE(page()->backButton()->accessibleName(), QString("Kembali"));

        // Sending with an empty field must fail locally: the field shows the error and no send
        // request may reach the service.
        driver().pressNumberButton();
        QCOMPARE(steps->numberField()->errorText(), QString("Nomor WhatsApp tidak boleh kosong"));
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QCOMPARE(requests(kSendPath), 0);
    }

    void aSentCodeOpensTheCodeStep() {
        driver().typeNumber(typed);
        driver().pressNumberButton();
        // One send at a time.
        QCOMPARE(page()->steps()->numberButton()->text(), QString("Mengirim..."));
        QVERIFY(!page()->steps()->numberButton()->isEnabled());
        // Exactly one send is expected from the single press, because the button was disabled
        // while it was in flight.
        QTRY_VERIFY(page()->steps()->otpSent());
        QCOMPARE(requests(kSendPath), 1);
        QCOMPARE(snackBars().currentText(), "OTP dikirim ke +62" + typed);
        // A success notice uses a background other than the error colour.
        QVERIFY(snackBars().currentBackground() != authErrorColor());
        QCOMPARE(page()->titleLabel()->text(), QString("Masukkan Kode OTP"));
        QCOMPARE(page()->lineLabel()->text(),
                 "Kode verifikasi telah dikirimkan melalui WhatsApp ke nomor +62" + typed);
        QCOMPARE(page()->steps()->codeButton()->text(), QString("Verifikasi"));
        // The resend countdown starts at five minutes, and resend stays disabled until it runs
        // out.
        QCOMPARE(driver().resendLabel(), QString("Kirim Ulang dalam (05:00)"));
        QVERIFY(!driver().resendEnabled());
        // Reads back the code the service issued for the full number, which shows the send reached
        // the service.
        QVERIFY(!fixture.service->lastOtpCode(phone()).isEmpty());
    }

    void codeChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // All three rows fail the local check before any verify request: an empty code and codes
        // shorter than six characters.
        QTest::newRow("empty") << ""
                               << "Kode OTP tidak boleh kosong";
        QTest::newRow("four characters") << "1234"
                                         << "Kode OTP harus 6 digit";
        QTest::newRow("five characters") << "12345"
                                         << "Kode OTP harus 6 digit";
    }

    void codeChecks() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QVERIFY(reachCodeStep());
        driver().typeCode(code);
        driver().pressCodeButton();
        QCOMPARE(page()->steps()->codeField()->errorText(), message);
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QCOMPARE(requests(kVerifyPath), 0);
    }

    void aWrongCodeIsToldApart() {
        QVERIFY(reachCodeStep());
        // Picks a code that cannot match the issued one: 000000, or 111111 when 000000 is the
        // issued code.
        const QString code =
            fixture.service->lastOtpCode(phone()) == "000000" ? "111111" : "000000";
        driver().typeCode(code);
        driver().pressCodeButton();
        // Checked right after the press, before the reply arrives, so the in-flight label is what
        // shows.
        QCOMPARE(page()->steps()->codeButton()->text(), QString("Memverifikasi..."));
        QTRY_COMPARE(snackBars().currentText(), kWrongCode);
        QCOMPARE(snackBars().currentBackground(), authErrorColor());
        QCOMPARE(requests(kVerifyPath), 1);
        // The code step stays with the typed code, ready for another try.
        QVERIFY(page()->steps()->otpSent());
        QCOMPARE(page()->steps()->codeText(), code);
        QTRY_COMPARE(page()->steps()->codeButton()->text(), QString("Verifikasi"));
        // A rejected code leaves the user signed in.
        QVERIFY(auth().user());
        // The keyboard is back in the code field, not on the back arrow: Enter tries again.
        QLineEdit* codeEdit = page()->steps()->codeField()->lineEdit();
        QVERIFY(keyboardIsBackIn(codeEdit));
        QVERIFY(!page()->backButton()->hasFocus());
        // Return in the code field submits the same code again, so a second verify request must
        // follow.
        QTest::keyClick(codeEdit, Qt::Key_Return);
        QTRY_COMPARE(requests(kVerifyPath), 2);
        QTRY_COMPARE(page()->steps()->codeButton()->text(), QString("Verifikasi"));
        QVERIFY(page()->steps()->otpSent());
        QVERIFY(keyboardIsBackIn(codeEdit));
    }

    void theRightCodeSignsInAndOpensMain() {
        QVERIFY(reachCodeStep());
        // Types the code the service itself issued, so the verification succeeds.
        driver().typeCode(fixture.service->lastOtpCode(phone()));
        driver().pressCodeButton();
        // Success leaves the tab shell as the only page on the navigator; the wait allows up to
        // ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(isTabShellAlone(navigator()), 10000);
        QVERIFY(auth().user());
        QVERIFY(auth().user()->verifiedStatus);
        // The stored phone number is the full number with its 62 prefix.
        QCOMPARE(auth().user()->phoneNumber, std::optional<QString>(phone()));
        QVERIFY(!auth().pendingEmail());
        // After verification a token is kept in the secure store under auth_token.
        QVERIFY(fixture.harness->secureStore().values().contains("auth_token"));
    }

    void aSignedInUnverifiedAccountIsVerifiedToo_data() {
        QTest::addColumn<bool>("withMajor");
        QTest::addColumn<int>("body");
        // The expected body is stored as an int in the row and cast back to AuthView::Body in the
        // test.
        QTest::newRow("with a major") << true << int(AuthView::Body::Complete);
        QTest::newRow("without a major") << false << int(AuthView::Body::MajorSelection);
    }

    void aSignedInUnverifiedAccountIsVerifiedToo() {
        QFETCH(bool, withMajor);
        QFETCH(int, body);
        resetUnverifiedAccount(withMajor);
        // Leaves the freshly signed-up account's page first, then signs in as the unverified demo
        // account instead.
        press(page()->backButton());
        QTRY_VERIFY(fixture.emailForm() || fixture.authView()->tabStrip());
        QVERIFY(awaitTask(auth().signInWithEmail(SignInFixture::kUnverifiedUser, "rahasia123")));
        QTRY_VERIFY(page() && page()->isVisible());
        typed = "81234567892"; // the account's own number
        QVERIFY(reachCodeStep());
        driver().typeCode(fixture.service->lastOtpCode(phone()));
        driver().pressCodeButton();
        // An account that has a major ends on the main shell; one without a major goes to major
        // selection.
        if (AuthView::Body(body) == AuthView::Body::Complete) {
            QTRY_VERIFY_WITH_TIMEOUT(isTabShellAlone(navigator()), 10000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(fixture.authView()->currentBody(),
                                      AuthView::Body::MajorSelection, 10000);
        }
        QVERIFY(auth().isVerified());
        // Puts the demo account back to unverified with its major, so later rows and tests find
        // the demo data as before.
        resetUnverifiedAccount(true);
    }

    void sendFailures_data() {
        QTest::addColumn<bool>("takenNumber");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("red");
        // takenNumber uses a number another account already holds and expects the error colour.
        // The other row makes this account verified so the send is refused, and its notice is not
        // red.
        QTest::newRow("number of another account")
            << true << "Nomor WhatsApp sudah terdaftar. Silakan gunakan nomor lain." << true;
        QTest::newRow("any other refusal")
            << false << "Nomor anda sudah terdaftar. Silahkan gunakan nomor lain." << false;
    }

    void sendFailures() {
        QFETCH(bool, takenNumber);
        QFETCH(QString, message);
        QFETCH(bool, red);
        if (takenNumber) {
            typed = "81234567890"; // the complete demo account's
        } else {
            // A verified account's number is changed only from its own session.
            dev::AccountStore& accounts = fixture.service->context().accounts;
            // Marks the signed-up account verified in the service store, so the service refuses a
            // send for it.
            std::optional<dev::Account> account = accounts.findByUuid(auth().user()->userUuid);
            QVERIFY(account);
            account->verified = true;
            accounts.update(*account);
        }
        driver().typeNumber(typed);
        driver().pressNumberButton();
        QTRY_COMPARE(snackBars().currentText(), message);
        // The background is the error colour exactly when the row's red flag is set.
        QCOMPARE(snackBars().currentBackground() == authErrorColor(), red);
        QVERIFY(!page()->steps()->otpSent());
        // The send button returns to its idle label after the refusal.
        QTRY_COMPARE(page()->steps()->numberButton()->text(), QString("Kirim OTP"));
    }

    void kirimUlangAfterTheCountdown() {
        QVERIFY(reachCodeStep());
        // Runs the countdown to its end without waiting the full five minutes.
        driver().finishCountdown();
        QCOMPARE(driver().resendLabel(), QString("Kirim Ulang"));
        // Clears the log so the count below sees only the resend.
        log->clear();
        press(page()->steps()->resendRow()->resendButton());
        QTRY_COMPARE(requests(kSendPath), 1);
        // A resend restarts the countdown at five minutes.
        QTRY_COMPARE(driver().resendLabel(), QString("Kirim Ulang dalam (05:00)"));
        QVERIFY(page()->steps()->otpSent());
        // Resending leaves no error text on the code field.
        QVERIFY(page()->steps()->codeField()->errorText().isEmpty());
    }

    void backReturnsToTheNumberStepThenToTheTabs() {
        QVERIFY(reachCodeStep());
        // Two digits typed into the code step, so the test can check that going back clears them.
        driver().typeCode("12");
        press(page()->backButton());
        QVERIFY(!page()->steps()->otpSent());
        QCOMPARE(page()->steps()->numberField()->text(), typed);
        QVERIFY(page()->steps()->codeText().isEmpty());
        // Going back also stops the resend countdown.
        QVERIFY(!page()->steps()->flow().isCounting());
        QCOMPARE(page()->titleLabel()->text(), QString("Verifikasi Nomor WhatsApp"));

        // The desktop's back action in the code step does the same.
        driver().pressNumberButton();
        QTRY_VERIFY(page()->steps()->otpSent());
        // countdown() counts seconds: 300 matches the 05:00 label.
        QCOMPARE(page()->steps()->flow().countdown(), 300);
        driver().pressBack();
        QVERIFY(!page()->steps()->otpSent());

        // A second back, from the number step, leaves verification. It signs the user out and
        // returns to the auth tabs with Sign Up still selected, and /auth is the only route left.
        press(page()->backButton());
        QTRY_COMPARE(fixture.authView()->currentBody(), AuthView::Body::Tabs);
        QVERIFY(!auth().user());
        QCOMPARE(fixture.authView()->tabController().index(), 1);
        QVERIFY(fixture.authView()->tabStrip()->tab(1)->isChecked());
        QCOMPARE(navigator().routeNames(), QStringList{"/auth"});
    }
};

// Expands to a main() that creates the application object and runs every private slot of the class
// as a test.
QTEST_MAIN(AccountVerificationTest)
#include "tst_account_verification.moc"
