/*
 * Drives the forgotten-password page of the Sign In tab through its number, one-time code and
 * new-password steps against a running development service. It checks labels, field errors,
 * snack-bar texts and colours, the requests the service logged, and the demo account's sessions.
 * The service starts once for the class. Before each test, init revokes sessions, writes back the
 * account saved at start, reopens the sign-in page and presses the forgot-password button, so the
 * test begins on the number step with a fresh request log. reachCodeStep and reachPasswordStep
 * chain the steps using the code the service last issued, and cleanup closes the fixture, returns
 * the service clock to system time and drops the log.
 */
#include "accounts/account_store.h"
#include "accounts/password_hasher.h"
#include "core/clock.h"
#include "core/network/api_client.h"
#include "core/service_context.h"
#include "core/ui/snack_bar_host.h"
#include "features/auth/forget_password/views/forget_password_view.h"
#include "features/auth/sign_in/views/device_list_view.h"
#include "features/auth/widgets/auth_message_colors.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/themed_label.h"
#include "sessions/session_store.h"
#include "support/await_task.h"
#include "support/client_requests.h"
#include "support/one_time_code_driving.h"
#include "support/service_request_log.h"
#include "support/sign_in_fixture.h"

#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {
// Paths the client calls to send a code, verify it and set the new password. The password path
// ends in a slash, so passwordRequests matches it as a prefix and holdRepliesTo is given the same
// string.
const QString kSendPath = QStringLiteral("/api/auth/login/whatsapp");
const QString kVerifyPath = QStringLiteral("/api/auth/login/verify-otp");
const QString kPasswordPath = QStringLiteral("/api/user/updatePassword/");
// The complete demo account's number, as typed and as sent.
const QString kTyped = QStringLiteral("81234567890");
// kTyped with two digits in front. The service keys issued codes by this form (lastOtpCode), and
// the success snack bar shows it after a plus sign.
const QString kPhone = QStringLiteral("6281234567890");
// Nine characters, so it passes the six-character minimum. The different row of
// passwordChecksStopTheSave changes only its last character.
const QString kNewPassword = QStringLiteral("baru12345");
} // namespace

// The forgotten-password page of the Sign In tab against the development service.
class ForgetPasswordTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;
    // Made fresh in init and dropped in cleanup, so no test reads requests logged during another
    // test.
    std::unique_ptr<ServiceRequestLog> log;
    // The demo account as it stood when the service started. init writes it back before every
    // test, so a new password or changed userUuid left by an earlier test does not carry over.
    std::optional<dev::Account> original;

    // The tab's current view cast to the page type. It is null when the tab shows something else,
    // such as the email form after going back, which is why it is checked inside retrying
    // conditions.
    ForgetPasswordView* view() const {
        SignInView* tab = fixture.signInTab();
        return tab ? qobject_cast<ForgetPasswordView*>(tab->currentView()) : nullptr;
    }
    // Built anew around the current page's steps form on each call. It dereferences view(), so it
    // is only usable while the page is showing.
    OneTimeCodeDriver driver() const { return {view()->steps()}; }
    SnackBarHost& snackBars() const { return fixture.harness->app().scope().snackBars(); }
    dev::AccountStore& accounts() const { return fixture.service->context().accounts; }
    QString title() const { return view()->titleLabel()->text(); }
    // Open sessions for the complete demo user on the service. A verified code opens one, and the
    // tests expect it back at zero once the reset is saved or left.
    int activeSessions() const {
        return fixture.service->activeSessionCount(SignInFixture::kCompleteUser);
    }

    // Counts PUT lines by prefix rather than with log->count, so a password request counts however
    // its path continues after kPasswordPath's trailing slash.
    int passwordRequests() const {
        int n = 0;
        for (const QString& line : log->lines()) {
            n += line.startsWith("PUT " + kPasswordPath) ? 1 : 0;
        }
        return n;
    }

    // Types the number, presses send, then waits up to ten seconds for the page to report the code
    // sent. Returns false on timeout so callers can wrap it in QVERIFY.
    bool reachCodeStep(const QString& typed = kTyped) {
        driver().typeNumber(typed);
        driver().pressNumberButton();
        return QTest::qWaitFor([this] { return view()->otpSent(); }, 10000);
    }

    // Enters the code the service last issued for kPhone, so kTyped must be the number kPhone
    // stands for. Returns false if either wait times out.
    bool reachPasswordStep() {
        if (!reachCodeStep()) {
            return false;
        }
        driver().typeCode(fixture.service->lastOtpCode(kPhone));
        driver().pressCodeButton();
        return QTest::qWaitFor([this] { return view()->isPasswordStep(); }, 10000);
    }

    // Both fields are emptied with setText before typing, so afterwards they hold exactly the
    // typed text.
    void typePasswords(const QString& password, const QString& confirmation) {
        view()->newPasswordField()->setText(QString());
        view()->confirmationField()->setText(QString());
        typeInto(view()->newPasswordField()->lineEdit(), password);
        typeInto(view()->confirmationField()->lineEdit(), confirmation);
    }

private Q_SLOTS:
    // Fails the whole run with the fixture's error text if the service cannot start, and fails if
    // the demo account is missing.
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
        original = accounts().findByEmail(SignInFixture::kCompleteUser);
        QVERIFY(original);
    }

    // Sessions are revoked and the account restored before the sign-in page opens, so no leftover
    // session or password from the previous test is there when the page loads. The log is created
    // before the forgot-password press.
    void init() {
        fixture.service->revokeAllSessions();
        accounts().update(*original);
        QVERIFY(fixture.openSignInPage());
        log = std::make_unique<ServiceRequestLog>();
        press(fixture.emailForm()->forgotPasswordButton());
        QVERIFY(view());
        // The page exists as soon as the press returns, but becoming visible can take event-loop
        // turns, hence the retrying check.
        QTRY_VERIFY(view()->isVisible());
    }

    // Returns the service to system time because refusedCodesShowTheirReasonInRed fixes and
    // advances the clock.
    void cleanup() {
        fixture.close();
        fixture.service->clock().useSystemTime();
        log.reset();
    }

    void theNumberStepAndBackToTheEmailForm() {
        QCOMPARE(title(), QString("Lupa Password"));
        OtpStepsForm* steps = view()->steps();
        QCOMPARE(steps->numberField()->label(), QString("Nomor WhatsApp Terdaftar"));
        QCOMPARE(steps->numberField()->lineEdit()->placeholderText(), QString("812 3456 7890"));
        QCOMPARE(steps->numberButton()->text(), QString("Kirim OTP"));
        QVERIFY(!view()->newPasswordField()->isVisible());

        // An empty number is refused on the client: an error appears under the field and no send
        // request is made.
        driver().pressNumberButton();
        QCOMPARE(steps->numberField()->errorText(), QString("Nomor tidak boleh kosong"));
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QCOMPARE(log->count("POST", kSendPath), 0);

        // The back arrow on the number step returns to the email sub-view of the same tab.
        press(view()->backButton());
        QTRY_VERIFY(fixture.emailForm());
        QCOMPARE(fixture.signInTab()->currentSubView(), SignInView::SubView::Email);
    }

    void aSentCodeShowsTheCodeStepWithItsCountdown() {
        driver().typeNumber(kTyped);
        driver().pressNumberButton();
        // Read right after the press, before the reply is handled, so the sending text and the
        // disabled button are seen.
        QCOMPARE(view()->steps()->numberButton()->text(), QString("Mengirim..."));
        QVERIFY(!view()->steps()->numberButton()->isEnabled());
        QTRY_VERIFY(view()->otpSent());
        QCOMPARE(log->count("POST", kSendPath), 1);
        // The message shows the number in its kPhone form after a plus sign, not as typed. A
        // background other than the error colour marks it as success.
        QCOMPARE(snackBars().currentText(), "OTP dikirim ke +" + kPhone);
        QVERIFY(snackBars().currentBackground() != authErrorColor());
        QCOMPARE(title(), QString("Verifikasi OTP"));
        QCOMPARE(view()->steps()->codeButton()->text(), QString("Lanjut"));
        // A fresh code starts a 05:00 countdown, and resending stays off until it ends.
        QCOMPARE(driver().resendLabel(), QString("Kirim Ulang dalam (05:00)"));
        QVERIFY(!driver().resendEnabled());
    }

    void anUnknownNumberShowsTheServicesMessageInRed() {
        // A number outside the demo data. The page stays on the number step, keeps the typed
        // number and resets the button text.
        driver().typeNumber("89999999999");
        driver().pressNumberButton();
        QTRY_COMPARE(snackBars().currentText(), QString("Nomor WhatsApp tidak terdaftar."));
        QCOMPARE(snackBars().currentBackground(), authErrorColor());
        QVERIFY(!view()->otpSent());
        QCOMPARE(view()->steps()->numberField()->text(), QString("89999999999"));
        QCOMPARE(view()->steps()->numberButton()->text(), QString("Kirim OTP"));
    }

    // Both rows are under six characters, so the page refuses them before any verify request.
    void shortCodesAreRefusedWithoutARequest_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << "";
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

    void refusedCodesShowTheirReasonInRed_data() {
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("shown");
        QTest::newRow("wrong code") << false << "Kode OTP yang Anda masukkan salah.";
        QTest::newRow("expired code")
            << true << "Kode OTP Anda telah kedaluwarsa. Silakan minta kode baru.";
    }

    void refusedCodesShowTheirReasonInRed() {
        QFETCH(bool, expired);
        QFETCH(QString, shown);
        dev::Clock& clock = fixture.service->clock();
        // Fixing the clock before the code is sent lets the expired row step exactly past the
        // code's lifetime. For example, a lifetime count of 300 becomes an advance of 301, one
        // past the end.
        clock.setFixed(QDateTime::currentDateTimeUtc());
        QVERIFY(reachCodeStep());
        const QString issued = fixture.service->lastOtpCode(kPhone);
        if (expired) {
            clock.advance(fixture.service->otpLifetime().count() + 1);
        }
        driver().typeCode(expired ? issued : QString("000000"));
        // Guards the wrong-code row. If the service happened to issue 000000, the typed code would
        // be accepted and the row would fail for the wrong reason.
        QVERIFY(expired || issued != "000000");
        driver().pressCodeButton();
        // Read right after the press, before the verify reply arrives.
        QCOMPARE(view()->steps()->codeButton()->text(), QString("Memverifikasi..."));
        QTRY_COMPARE(snackBars().currentText(), shown);
        QCOMPARE(snackBars().currentBackground(), authErrorColor());
        QVERIFY(view()->otpSent());
        QVERIFY(!view()->isPasswordStep());
        QCOMPARE(view()->steps()->codeButton()->text(), QString("Lanjut"));
        // A refused code, wrong or expired, opens no session.
        QCOMPARE(activeSessions(), 0);
    }

    void kirimUlangSendsANewCodeOnceTheCountdownIsOver() {
        QVERIFY(reachCodeStep());
        driver().finishCountdown();
        QCOMPARE(driver().resendLabel(), QString("Kirim Ulang"));
        QVERIFY(driver().resendEnabled());
        // Hiding the snack bar and clearing the log makes the checks below see only what the
        // resend produced, not the first send's message and request.
        snackBars().hide();
        log->clear();
        press(view()->steps()->resendRow()->resendButton());
        QTRY_COMPARE(log->count("POST", kSendPath), 1);
        QTRY_COMPARE(snackBars().currentText(), "OTP dikirim ke +" + kPhone);
        QVERIFY(view()->steps()->codeField()->errorText().isEmpty());
        // The resend restarts the full countdown and clears any earlier error under the code
        // field.
        QCOMPARE(driver().resendLabel(), QString("Kirim Ulang dalam (05:00)"));
        QVERIFY(view()->steps()->flow().isCounting());
    }

    void backFromTheCodeStepKeepsTheNumber() {
        QVERIFY(reachCodeStep());
        driver().typeCode("123");
        // Back from the code step returns to the number step. The number is kept, the typed code
        // is dropped and the countdown stops. A second back leaves the page.
        driver().pressBack();
        QVERIFY(!view()->otpSent());
        QCOMPARE(title(), QString("Lupa Password"));
        QCOMPARE(view()->steps()->numberField()->text(), kTyped);
        QVERIFY(view()->steps()->codeText().isEmpty());
        QVERIFY(!view()->steps()->flow().isCounting());
        driver().pressBack();
        QTRY_VERIFY(fixture.emailForm());
    }

    void anAcceptedCodeAsksForTheNewPasswordWithoutSigningIn() {
        QVERIFY(reachPasswordStep());
        QCOMPARE(title(), QString("Atur Password Baru"));
        QCOMPARE(view()->newPasswordField()->label(), QString("Password Baru"));
        QCOMPARE(view()->newPasswordField()->lineEdit()->placeholderText(),
                 QString("Masukan password baru"));
        QCOMPARE(view()->confirmationField()->label(), QString("Konfirmasi Password"));
        QCOMPARE(view()->confirmationField()->lineEdit()->placeholderText(),
                 QString("Masukan konfirmasi password"));
        // Both password fields start empty, with their text hidden and a visibility toggle.
        for (CustomInputField* field : {view()->newPasswordField(), view()->confirmationField()}) {
            QTRY_VERIFY(field->isVisible());
            QVERIFY(field->text().isEmpty());
            QVERIFY(field->isTextHidden());
            QVERIFY(field->visibilityToggle());
        }
        QCOMPARE(view()->saveButton()->text(), QString("Simpan Password"));
        QVERIFY(!view()->steps()->isVisible());
        // Nobody signed in: only the client carries the account's token.
        QVERIFY(!fixture.harness->auth().user());
        QVERIFY(!fixture.harness->secureStore().values().contains("auth_token"));
        QVERIFY(ApiClient::client().hasBearerToken());
        // The client's token belongs to the single session the verification opened.
        QCOMPARE(activeSessions(), 1);
        // The auth view still shows its tabs, not a signed-in body.
        QCOMPARE(fixture.authView()->currentBody(), AuthView::Body::Tabs);
    }

    // One row per client-side check: both empty, a five-character password under the minimum, a
    // missing confirmation, and a confirmation one character off. An empty expected error means
    // that field shows none.
    void passwordChecksStopTheSave_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("confirmationError");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Password baru wajib diisi"
                                    << "Konfirmasi password wajib diisi";
        QTest::newRow("five characters") << "abcde"
                                         << "abcde"
                                         << "Password minimal 6 karakter"
                                         << "";
        QTest::newRow("confirmation empty") << kNewPassword << ""
                                            << ""
                                            << "Konfirmasi password wajib diisi";
        QTest::newRow("different") << kNewPassword << "baru12346"
                                   << ""
                                   << "Password tidak cocok";
    }

    void passwordChecksStopTheSave() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, passwordError);
        QFETCH(QString, confirmationError);
        QVERIFY(reachPasswordStep());
        typePasswords(password, confirmation);
        press(view()->saveButton());
        // The errors appear as the press returns. The page sends no PUT and stays on the password
        // step.
        QCOMPARE(view()->newPasswordField()->errorText(), passwordError);
        QCOMPARE(view()->confirmationField()->errorText(), confirmationError);
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QCOMPARE(passwordRequests(), 0);
        QVERIFY(view()->isPasswordStep());
    }

    void aSavedPasswordEndsTheResetAndSignsInAfterwards() {
        QVERIFY(reachPasswordStep());
        typePasswords(kNewPassword, kNewPassword);
        // The new password waits on the service while the button is looked at.
        fixture.service->holdRepliesTo(kPasswordPath);
        press(view()->saveButton());
        // The held reply shows the PUT reached the service, so the saving text and disabled button
        // below are read while the request is still pending.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service->heldReplyCount(), 1, 20000);
        QCOMPARE(view()->saveButton()->text(), QString("Menyimpan..."));
        QVERIFY(!view()->saveButton()->isEnabled());
        // Releasing the reply lets the page finish: it returns to the email form and shows its
        // saved message.
        fixture.service->releaseHeldReplies();
        QTRY_VERIFY_WITH_TIMEOUT(fixture.emailForm(), 20000);
        QCOMPARE(passwordRequests(), 1);
        QCOMPARE(snackBars().currentText(), ForgetPasswordView::kSavedText);
        QVERIFY(snackBars().currentBackground() != authErrorColor());
        // Read from the account store rather than through a sign-in, so the hash the service
        // stored is checked directly.
        QVERIFY(dev::PasswordHasher::verify(
            kNewPassword, accounts().findByEmail(SignInFixture::kCompleteUser)->passwordHash));
        // The code's session is over and its token gone from the client.
        QTRY_COMPARE(activeSessions(), 0);
        QVERIFY(!ApiClient::client().hasBearerToken());
        QVERIFY(!fixture.harness->auth().user());

        // Signing in through the app's auth with the new password completes the reset from the
        // user's side.
        QVERIFY(awaitTask(
            fixture.harness->auth().signInWithEmail(SignInFixture::kCompleteUser, kNewPassword)));
    }

    void aRefusedSaveShowsTheServicesMessageAndKeepsTheFields() {
        QVERIFY(reachPasswordStep());
        // The account is no longer found under the uuid the code check returned.
        dev::Account moved = *accounts().findByEmail(SignInFixture::kCompleteUser);
        moved.userUuid = "0b6f3d2e-0000-0000-0000-000000000000";
        // The changed record is written before the save, so it is in place when the PUT arrives.
        accounts().update(moved);
        typePasswords(kNewPassword, kNewPassword);
        press(view()->saveButton());
        QTRY_COMPARE(snackBars().currentText(),
                     QString("Anda hanya dapat mengganti password Anda sendiri."));
        QCOMPARE(snackBars().currentBackground(), authErrorColor());
        QVERIFY(view()->isPasswordStep());
        QCOMPARE(view()->newPasswordField()->text(), kNewPassword);
        QCOMPARE(view()->saveButton()->text(), QString("Simpan Password"));
        QVERIFY(view()->saveButton()->isEnabled());
        // A refused save keeps the code's session open and leaves the page ready for another
        // attempt.
        QCOMPARE(activeSessions(), 1);
    }

    void leavingAfterTheCodeEndsItsSession_data() {
        QTest::addColumn<bool>("platformBack");
        QTest::newRow("arrow") << false;
        QTest::newRow("platform back action") << true;
    }

    void leavingAfterTheCodeEndsItsSession() {
        QFETCH(bool, platformBack);
        QVERIFY(reachPasswordStep());
        // The half-filled form shows that leaving does not depend on the fields being valid or
        // empty.
        typePasswords(kNewPassword, "");
        if (platformBack) {
            QLineEdit* edit = view()->newPasswordField()->lineEdit();
            edit->setFocus(Qt::OtherFocusReason);
            // Alt+Left on the focused field is the platform back action this row exercises.
            QTest::keyClick(edit, Qt::Key_Left, Qt::AltModifier);
        } else {
            press(view()->backButton());
        }
        QTRY_VERIFY(fixture.emailForm());
        // Leaving ends the code's session on the service and drops the token from the client,
        // without sending any password request.
        QTRY_COMPARE(activeSessions(), 0);
        QVERIFY(!ApiClient::client().hasBearerToken());
        QCOMPARE(passwordRequests(), 0);

        // A later visit starts at the number step.
        press(fixture.emailForm()->forgotPasswordButton());
        QTRY_VERIFY(view() && view()->isVisible());
        QCOMPARE(title(), QString("Lupa Password"));
        QVERIFY(view()->steps()->numberField()->text().isEmpty());
    }

    void theDeviceLimitOffersTheDeviceList() {
        // As at the code sign-in: the list of the account's devices, to sign one out of.
        dev::SessionStore& sessions = fixture.service->context().sessions;
        // Two extra sessions for user 1 before the code is verified. With these open, verifying
        // meets the device limit this test is named for.
        sessions.open("1", {"Laptop Kantor", "Windows 11", "10.0.0.2"});
        sessions.open("1", {"Tablet Rumah", "Android 14", "10.0.0.3"});
        QVERIFY(reachCodeStep());
        // The dialog covers the page: keep hold of it.
        const QPointer<ForgetPasswordView> page = view();
        driver().typeCode(fixture.service->lastOtpCode(kPhone));
        driver().pressCodeButton();
        Navigator& navigator = fixture.harness->navigator();
        // The device list is pushed as a dialog route on top of the page.
        QTRY_COMPARE(navigator.topKind(), RouteKind::Dialog);
        auto* dialog = qobject_cast<DeviceListDialog*>(navigator.entryWidgets().last());
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), DeviceListDialog::kSignOutOneTitle);
        // One card for each of the two sessions opened above.
        QCOMPARE(dialog->cards().size(), 2);
        QVERIFY(page);
        // Underneath, the page stays on the code step and nobody is signed in. The session count
        // is still two, so verifying opened none.
        QVERIFY(!page->isPasswordStep());
        QVERIFY(!fixture.harness->auth().user());
        QCOMPARE(activeSessions(), 2);
    }
};

// Generates the main function that runs the class's private slots as a Qt test.
QTEST_MAIN(ForgetPasswordTest)
#include "tst_forget_password.moc"
