/*
 * Drives the WhatsApp number change page and the code page it opens, against the development
 * service reached through a FaultProxy, with a student signed in before each test. Each test types
 * into the number field and presses "Kirim OTP". It then either checks a snack bar and that the
 * number page stays on top, or reaches the code page and verifies a code read back from the
 * service under the "62"-prefixed number. The request log counts POSTs to the send and verify
 * paths built from the signed-in user's uuid, which tells a request never made apart from one that
 * failed. cleanup clears the proxy rules, returns the service clock to system time and writes back
 * every account saved at start, so a number changed by one test does not reach the next.
 */
#include "accounts/account_store.h"
#include "core/clock.h"
#include "core/service_context.h"
#include "features/auth/widgets/phone_number_field.h"
#include "features/profile/change_whatsapp_number/views/change_whatsapp_number_view.h"
#include "features/profile/change_whatsapp_number/views/otp_verification_view.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/primary_button.h"
#include "support/account_pages_fixture.h"
#include "support/client_requests.h"
#include "support/send_failure_rows.h"
#include "support/service_request_log.h"
#include "support/ui_driving.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {
// The signed-in account's current number, typed without the "62" that the account store and the
// service put in front of it; after a failed verify the account must still hold "62" plus this.
const QString kOwnNumber = QStringLiteral("81234567890");
// A number held by no account at start; a successful verify stores "62" plus it, and cleanup
// restores the original.
const QString kNewNumber = QStringLiteral("81299990000");
// The demo account without a major holds this one.
const QString kTakenNumber = QStringLiteral("81234567891");
} // namespace

// The WhatsApp number change and its code page against the development service, with the demo
// student signed in.
class ChangeWhatsappNumberTest : public QObject {
    Q_OBJECT

    AccountPagesFixture fixture;
    // Sits between the client and the service; rules added here hold, drop or answer matching
    // requests, and cleanup clears them after every test.
    FaultProxy proxy;
    // Created in init after signing in, so the sign-in requests are not counted and each test
    // starts from zero.
    std::unique_ptr<ServiceRequestLog> log;
    // QPointer becomes null if the number page is destroyed, so a closed page shows up as null in
    // comparisons instead of as a dangling pointer.
    QPointer<ChangeWhatsappNumberView> page;
    // Taken once, before any test has changed a number, and written back in every cleanup.
    QList<dev::Account> originalAccounts;

    // The paths carry the signed-in user's uuid, read anew on each call, so they match the session
    // created in init.
    QString sendPath() const { return "/api/whatsapp-gateway/send-otp/" + fixture.user().userUuid; }
    QString verifyPath() const {
        return "/api/whatsapp-gateway/verify-otp/" + fixture.user().userUuid;
    }
    // Null whenever something other than the code page is on top, for example after a wrong code
    // sends the user back to the number page.
    OtpVerificationView* codePage() const {
        return qobject_cast<OtpVerificationView*>(fixture.navigator().topPage());
    }
    // The email must belong to an account in the store, since the lookup result is dereferenced
    // directly.
    dev::Account account(const QString& email) const {
        return *fixture.service->context().accounts.findByEmail(email);
    }

    // Types `typed`, presses "Kirim OTP" and waits for the code page.
    bool reachCodePage(const QString& typed) {
        typeInto(page->numberField()->lineEdit(), typed);
        press(page->sendButton());
        // Returns false after 10000 ms without a visible code page, so callers wrap it in QVERIFY.
        return QTest::qWaitFor([this] { return codePage() && codePage()->isVisible(); }, 10000);
    }

    // Expects the code page on top; typing goes into its code field and the verify button sends
    // it.
    void verifyWith(const QString& code) {
        OtpVerificationView* shown = codePage();
        typeInto(shown->codeField()->lineEdit(), code);
        press(shown->verifyButton());
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        // The service is started behind the proxy, so every client request passes through the
        // fault rules; on failure the error text is reported.
        QVERIFY2(fixture.startServiceBehind(proxy, &error), qPrintable(error));
        originalAccounts = fixture.service->accounts();
    }

    void init() {
        // Revoking every session first makes each test sign in afresh rather than reuse one left
        // by the previous test.
        fixture.service->revokeAllSessions();
        QVERIFY(fixture.signIn());
        log = std::make_unique<ServiceRequestLog>();
        page = fixture.open<ChangeWhatsappNumberView>("/profile/changeNoWA");
        QVERIFY(page);
    }

    void cleanup() {
        proxy.clearRules();
        proxy.setRefusing(false);
        fixture.close();
        log.reset();
        // Undoes the clock advance made by the expired-code test.
        fixture.service->clock().useSystemTime();
        // Each saved account replaces the current one, undoing numbers changed by a verify or by
        // the failed-resend test.
        for (const dev::Account& original : originalAccounts) {
            fixture.service->context().accounts.update(original);
        }
    }

    void sendFailuresAskForAnotherNumberOnlyWhenRefused_data() {
        // Each row pairs a fault with the snack-bar text expected for it; the page's own failure
        // text is passed in for the rows where the service's refusal is not what is shown.
        addSendFailureRows(ChangeWhatsappNumberView::kFailureText);
    }

    void sendFailuresAskForAnotherNumberOnlyWhenRefused() {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        // The fault applies only to the POST to the send path, so sign-in and other calls are
        // untouched.
        injectSendFailure(proxy, fault, "POST", sendPath());
        typeInto(page->numberField()->lineEdit(), kNewNumber);
        press(page->sendButton());
        QTRY_COMPARE(fixture.snackBars().currentText(), text);
        // Whatever the fault, the number page stays on top; only the text column tells the rows
        // apart.
        QCOMPARE(fixture.navigator().topPage(), page.data());
        // The pressed button was disabled meanwhile: the keyboard is back in the number field.
        QVERIFY(keyboardIsBackIn(page->numberField()->lineEdit()));
    }

    void showsTheNumberForm() {
        QCOMPARE(page->title(), QString("Ubah Nomor Whatsapp"));
        QCOMPARE(page->numberField()->label(), QString("Masukan nomor baru anda"));
        QCOMPARE(page->numberField()->lineEdit()->placeholderText(), QString("812 3456 7890"));
        QCOMPARE(page->sendButton()->text(), QString("Kirim OTP"));
        // The intro label has no accessor, so it is found by its text among all labels of the
        // page.
        bool intro = false;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            intro =
                intro || label->text() == "Masukkan nomor WhatsApp baru Anda untuk menerima OTP";
        }
        QVERIFY(intro);
    }

    void anEmptyNumberIsRefusedWithoutARequest_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        // Spaces only: after trimming this is empty too and must be refused the same way.
        QTest::newRow("spaces") << "   ";
    }

    void anEmptyNumberIsRefusedWithoutARequest() {
        QFETCH(QString, typed);
        typeInto(page->numberField()->lineEdit(), typed);
        press(page->sendButton());
        QTRY_COMPARE(fixture.snackBars().currentText(),
                     QString("Nomor WhatsApp tidak boleh kosong"));
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        // A count of zero shows the refusal happened in the client, before any request.
        QCOMPARE(log->count("POST", sendPath()), 0);
        QCOMPARE(fixture.navigator().topPage(), page.data());
    }

    void theTrimmedNumberGetsACode() {
        // Two spaces on each side; reaching the code page with a code stored under "62" plus the
        // bare number shows the padding was trimmed before sending, and that the account's own
        // number is accepted.
        QVERIFY(reachCodePage("  " + kOwnNumber + "  "));
        QCOMPARE(log->count("POST", sendPath()), 1);
        QVERIFY(!fixture.service->lastOtpCode("62" + kOwnNumber).isEmpty());
        OtpVerificationView* code = codePage();
        // The page keeps the bare number, while the intro below shows it with "+62" in front.
        QCOMPARE(code->number(), kOwnNumber);
        QCOMPARE(code->title(), QString("Masukan OTP"));
        // Found by object name, since several labels on the page have no accessor.
        auto* intro = code->findChild<QLabel*>("otpIntro");
        QVERIFY(intro);
        QCOMPARE(intro->text(), "Masukkan kode OTP yang dikirim ke nomor +62" + kOwnNumber);
        QCOMPARE(code->codeField()->label(), QString("Kode OTP"));
        QCOMPARE(code->codeField()->lineEdit()->placeholderText(), QString("Masukan 6 digit kode"));
        QCOMPARE(code->resendButton()->text(), QString("Kirim Ulang OTP"));
        QCOMPARE(code->verifyButton()->text(), QString("Verifikasi & Simpan"));
        bool question = false;
        for (QLabel* label : code->findChildren<QLabel*>()) {
            question = question || label->text() == "Tidak menerima OTP?";
        }
        QVERIFY(question);
    }

    void aNumberOfAnotherAccountIsRefused() {
        // kTakenNumber belongs to the demo account without a major, so the service refuses it as
        // registered.
        typeInto(page->numberField()->lineEdit(), kTakenNumber);
        press(page->sendButton());
        QTRY_COMPARE(fixture.snackBars().currentText(),
                     QString("Nomor WhatsApp sudah terdaftar. Silakan gunakan nomor lain."));
        QCOMPARE(fixture.navigator().topPage(), page.data());
    }

    void anEmptyCodeIsRefusedWithoutARequest() {
        QVERIFY(reachCodePage(kNewNumber));
        // The code field is still empty here.
        press(codePage()->verifyButton());
        QTRY_COMPARE(fixture.snackBars().currentText(), QString("OTP tidak boleh kosong"));
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QCOMPARE(log->count("POST", verifyPath()), 0);
        QVERIFY(codePage());
    }

    void theRightCodeChangesTheNumberAndClosesBothPages() {
        QVERIFY(reachCodePage(kNewNumber));
        // The code is padded with a space on each side; the change succeeding shows the code is
        // trimmed as well.
        verifyWith(" " + fixture.service->lastOtpCode("62" + kNewNumber) + " ");
        QTRY_COMPARE(fixture.snackBars().currentText(),
                     "Nomor WhatsApp " + kNewNumber + " berhasil diganti!");
        // Both the code page and the number page have closed, leaving only "/main".
        QTRY_COMPARE(fixture.navigator().routeNames(), QStringList{"/main"});
        QCOMPARE(account(SignInFixture::kCompleteUser).phoneNumber,
                 std::optional<QString>("62" + kNewNumber));
        // The session carries on with the new number.
        QCOMPARE(fixture.user().phoneNumber, std::optional<QString>("62" + kNewNumber));
        QVERIFY(fixture.harness->auth().isAuthenticated());
    }

    void aWrongCodeReturnsToTheNumberPage() {
        QVERIFY(reachCodePage(kNewNumber));
        // Makes sure "000000" really is wrong; otherwise the test would verify a correct code.
        QVERIFY(fixture.service->lastOtpCode("62" + kNewNumber) != "000000");
        verifyWith("000000");
        QTRY_COMPARE(fixture.snackBars().currentText(),
                     QString("Kode OTP yang Anda masukkan salah."));
        QTRY_COMPARE(fixture.navigator().topPage(), page.data());
        // The typed number is kept so the user can ask for a new code without retyping.
        QCOMPARE(page->numberField()->text(), kNewNumber);
        QVERIFY(keyboardIsBackIn(page->numberField()->lineEdit()));
        QCOMPARE(account(SignInFixture::kCompleteUser).phoneNumber,
                 std::optional<QString>("62" + kOwnNumber));
    }

    void anExpiredCodeReportsTheFailureAndReturns() {
        QVERIFY(reachCodePage(kNewNumber));
        // Moves the service clock one unit past the code's lifetime, in the units of otpLifetime's
        // count; for a lifetime of 300 the clock advances 301, so the last code is expired when
        // sent.
        fixture.service->clock().advance(fixture.service->otpLifetime().count() + 1);
        verifyWith(fixture.service->lastOtpCode("62" + kNewNumber));
        QTRY_COMPARE(fixture.snackBars().currentText(),
                     QStringLiteral("Gagal verifikasi OTP: Kode OTP Anda telah kedaluwarsa. "
                                    "Silakan minta kode baru."));
        QTRY_COMPARE(fixture.navigator().topPage(), page.data());
    }

    void aSecondSendPressOpensOneCodePage() {
        // The first reply to a send is held until releaseReplies, keeping the request in flight
        // while the page is pressed again.
        proxy.add(FaultRule::holdReply("POST", sendPath()).once());
        typeInto(page->numberField()->lineEdit(), kNewNumber);
        press(page->sendButton());
        // Waiting until the proxy actually holds the reply makes the disabled-button check fall
        // inside the request.
        QTRY_COMPARE(proxy.heldReplyCount(), 1);
        QVERIFY(!page->sendButton()->isEnabled());
        // Both the second press and Return in the field arrive while the first request runs;
        // neither may send again.
        press(page->sendButton());
        QTest::keyClick(page->numberField()->lineEdit(), Qt::Key_Return);
        proxy.releaseReplies();
        QTRY_VERIFY(codePage());
        QVERIFY(waitClientQuiet());
        QCOMPARE(log->count("POST", sendPath()), 1);
        // Counts code pages over the whole stack, not only the top one, so a second code page
        // hidden under the first would be caught.
        int codePages = 0;
        for (QWidget* entry : fixture.navigator().entryWidgets()) {
            codePages += qobject_cast<OtpVerificationView*>(entry) ? 1 : 0;
        }
        QCOMPARE(codePages, 1);
        // The send button is enabled again once the reply has arrived.
        QVERIFY(page->sendButton()->isEnabled());
    }

    void aPressWhileTheCodeRequestRunsStartsNothing_data() {
        QTest::addColumn<bool>("verify");
        // Row names are the button texts; false presses resend, true presses verify.
        QTest::newRow("Kirim Ulang OTP") << false;
        QTest::newRow("Verifikasi & Simpan") << true;
    }

    void aPressWhileTheCodeRequestRunsStartsNothing() {
        QFETCH(bool, verify);
        QVERIFY(reachCodePage(kNewNumber));
        QPointer<OtpVerificationView> shown = codePage();
        // The correct code is typed first, so that the verify row succeeds once its reply is
        // released.
        typeInto(shown->codeField()->lineEdit(), fixture.service->lastOtpCode("62" + kNewNumber));
        proxy.add(FaultRule::holdReply("POST", verify ? verifyPath() : sendPath()).once());
        // The cast gives both branches of the conditional a common type.
        press(verify ? static_cast<QWidget*>(shown->verifyButton()) : shown->resendButton());
        QTRY_COMPARE(proxy.heldReplyCount(), 1);
        QVERIFY(!shown->verifyButton()->isEnabled());
        QVERIFY(!shown->resendButton()->isEnabled());
        // Both buttons and Return are tried while the reply is held; none may start a request.
        press(shown->verifyButton());
        press(shown->resendButton());
        QTest::keyClick(shown->codeField()->lineEdit(), Qt::Key_Return);
        proxy.releaseReplies();
        QVERIFY(waitClientQuiet());
        QCOMPARE(log->count("POST", verifyPath()), verify ? 1 : 0);
        // Expected counts: the send from reachCodePage is one; the resend row adds one more,
        // making two; the verify row adds a verify instead.
        QCOMPARE(log->count("POST", sendPath()), verify ? 1 : 2);
        if (verify) {
            QTRY_COMPARE(fixture.navigator().routeNames(), QStringList{"/main"});
        } else {
            QTRY_COMPARE(fixture.snackBars().currentText(), QString("OTP berhasil dikirim ulang"));
            QVERIFY(shown->verifyButton()->isEnabled());
            QVERIFY(shown->resendButton()->isEnabled());
        }
    }

    // Each row names a fault and the sentence that must follow "Gagal verifikasi OTP: " in the
    // snack bar.
    void anOutageKeepsTheCodePageAndTheTypedCode_data() { addOutageRows(); }

    void anOutageKeepsTheCodePageAndTheTypedCode() {
        QFETCH(QString, fault);
        QFETCH(QString, sentence);
        QVERIFY(reachCodePage(kNewNumber));
        QPointer<OtpVerificationView> shown = codePage();
        const QString code = fixture.service->lastOtpCode("62" + kNewNumber);
        injectSendFailure(proxy, fault, "POST", verifyPath());
        verifyWith(code);
        QTRY_COMPARE(fixture.snackBars().currentText(), "Gagal verifikasi OTP: " + sentence);
        QVERIFY(waitClientQuiet());
        QCOMPARE(codePage(), shown.data());
        // The typed code stays in the field, so a retry needs no retyping.
        QCOMPARE(shown->codeField()->text(), code);
        QVERIFY(shown->verifyButton()->isEnabled());
        QVERIFY(keyboardIsBackIn(shown->codeField()->lineEdit()));
        // With "drop" the request reached the service and only the reply was lost, so the account
        // may already hold the new number and is not checked.
        if (fault == QLatin1String("drop")) {
            // The service took the code before its reply was lost: the page only may not say
            // the number changed.
            return;
        }
        // For every other fault the service never applied the code.
        QCOMPARE(account(SignInFixture::kCompleteUser).phoneNumber,
                 std::optional<QString>("62" + kOwnNumber));

        // Once the service answers again the same code changes the number.
        proxy.clearRules();
        proxy.setRefusing(false);
        // The same code is pressed again: the failed attempt did not use it up, so the change now
        // succeeds.
        press(shown->verifyButton());
        QTRY_COMPARE(fixture.navigator().routeNames(), QStringList{"/main"});
        QCOMPARE(account(SignInFixture::kCompleteUser).phoneNumber,
                 std::optional<QString>("62" + kNewNumber));
    }

    void resendingSendsAnotherCode() {
        QVERIFY(reachCodePage(kNewNumber));
        press(codePage()->resendButton());
        QTRY_COMPARE(fixture.snackBars().currentText(), QString("OTP berhasil dikirim ulang"));
        // Two sends: the one from reachCodePage and the resend.
        QCOMPARE(log->count("POST", sendPath()), 2);
        QVERIFY(codePage());
        // There is no countdown: it can be asked for again at once.
        QVERIFY(codePage()->resendButton()->isEnabled());
    }

    void aFailedResendNamesTheReason() {
        QVERIFY(reachCodePage(kNewNumber));
        // Meanwhile another account takes the number.
        dev::Account other = account(SignInFixture::kUserWithoutMajor);
        // Gives the other account the prefixed new number, so the service refuses the resend as
        // already registered.
        other.phoneNumber = "62" + kNewNumber;
        fixture.service->context().accounts.update(other);
        press(codePage()->resendButton());
        QTRY_COMPARE(fixture.snackBars().currentText(),
                     QString("Gagal mengirim ulang OTP: Nomor WhatsApp sudah terdaftar. Silakan "
                             "gunakan nomor lain."));
        // The failed resend leaves the code page in place.
        QVERIFY(codePage());
    }
};

QTEST_MAIN(ChangeWhatsappNumberTest)
#include "tst_change_whatsapp_number.moc"
