/*
 * Drives the change-password page against a running development service through the account-pages
 * fixture, checking what the page shows, which checks run when the save button is pressed, and
 * what the service ends up storing. Each test opens the page, usually waits until the lookup of
 * the user record has answered, fills the fields, presses save, then reads the snack bar,
 * navigator, request log and stored password hash. The service can hold replies to a path, so a
 * test can observe the loading state and then release them. The stored hash is captured once at
 * startup and written back around every test, so a changed password never reaches the next case.
 */
#include "accounts/account_store.h"
#include "accounts/password_hasher.h"
#include "core/service_context.h"
#include "features/profile/account_pages/loading_switch.h"
#include "features/profile/change_password/views/change_password_view.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/themed_label.h"
#include "support/account_pages_fixture.h"
#include "support/client_requests.h"
#include "support/service_request_log.h"
#include "support/ui_driving.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {
// Path prefix of the update request. The account's userUuid is appended to it when counting PUTs,
// and the bare prefix is passed to holdRepliesTo so any update reply is held.
const QString kUpdatePrefix = QStringLiteral("/api/user/updatePassword/");
} // namespace

// The change-password page against the development service, with the demo student signed in.
class ChangePasswordTest : public QObject {
    Q_OBJECT

    AccountPagesFixture fixture;
    // Created in init after sign-in, so its counts only cover requests made by the test body
    // itself. It is dropped again in cleanup.
    std::unique_ptr<ServiceRequestLog> log;
    // Read once in initTestCase. init and cleanup write it back into the store.
    QString originalHash;

    dev::AccountStore& accounts() const { return fixture.service->context().accounts; }
    // The result of findByEmail is dereferenced unchecked, so the complete user must exist in the
    // store. This returns a copy: setPasswordHash edits the copy and stores it with update.
    dev::Account account() const { return *accounts().findByEmail(SignInFixture::kCompleteUser); }
    void setPasswordHash(const QString& hash) {
        dev::Account changed = account();
        changed.passwordHash = hash;
        accounts().update(changed);
    }
    // Counts only PUTs addressed to this account's userUuid, not to its userId.
    int updateRequests() const { return log->count("PUT", kUpdatePrefix + account().userUuid); }

    // Opens the page for `user` and waits until the password check has answered.
    ChangePasswordView* openChecked(const UserModel& user) {
        auto* page = fixture.open<ChangePasswordView>("/profile/changePass", user);
        // Yields nullptr when the page did not open or is still loading after 10 seconds. Callers
        // then fail on QVERIFY(page) instead of dereferencing.
        if (!page || !QTest::qWaitFor([page] { return !page->isLoading(); }, 10000)) {
            return nullptr;
        }
        return page;
    }

    // Clears first so earlier text is not appended to. A null field, such as the missing
    // old-password field of a passwordless account, is skipped silently.
    static void fill(CustomInputField* field, const QString& text) {
        if (field) {
            field->lineEdit()->clear();
            typeInto(field->lineEdit(), text);
        }
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
        originalHash = account().passwordHash;
    }

    // Sessions are revoked and the hash is restored before signing in, so sign-in always uses the
    // original password and a fresh session.
    void init() {
        fixture.service->revokeAllSessions();
        setPasswordHash(originalHash);
        QVERIFY(fixture.signIn());
        log = std::make_unique<ServiceRequestLog>();
    }

    // Held replies are released before closing, so no request from this test stays pending into
    // the next one. The hash is restored afterwards because a test may have changed it.
    void cleanup() {
        fixture.service->releaseHeldReplies();
        fixture.close();
        log.reset();
        setPasswordHash(originalHash);
    }

    void staysLoadingUntilTheCheckAnswers() {
        const QString check = "/api/user/findById/" + fixture.user().userId;
        // With the user lookup held, the page cannot leave its loading state. Waiting until
        // exactly one reply is held proves the request went out before loading is asserted.
        fixture.service->holdRepliesTo(check);
        auto* page = fixture.open<ChangePasswordView>("/profile/changePass", fixture.user());
        QVERIFY(page);
        QCOMPARE(page->title(), QString("Ubah Password"));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service->heldReplyCount(), 1, 30000);
        QVERIFY(page->isLoading());
        QVERIFY(page->loadingSwitch()->isLoading());
        fixture.service->releaseHeldReplies();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 30000);
        QVERIFY(!page->loadingSwitch()->isLoading());
        // Exactly one lookup GET, even though the page was opened, waited on and released.
        QCOMPARE(log->count("GET", "/api/user/findById/" + fixture.user().userId), 1);
    }

    void anAccountWithAPasswordAsksForAllThree() {
        ChangePasswordView* page = openChecked(fixture.user());
        QVERIFY(page);
        QVERIFY(page->hasPassword());
        QVERIFY(page->oldPasswordField() && page->oldPasswordField()->isVisible());
        QCOMPARE(page->oldPasswordField()->label(), QString("Password Lama"));
        QCOMPARE(page->oldPasswordField()->lineEdit()->placeholderText(),
                 QString("Masukan password saat ini"));
        QCOMPARE(page->newPasswordField()->label(), QString("Password Baru"));
        QCOMPARE(page->newPasswordField()->lineEdit()->placeholderText(),
                 QString("Masukan password baru"));
        QCOMPARE(page->confirmationField()->label(), QString("Konfirmasi Password"));
        QCOMPARE(page->confirmationField()->lineEdit()->placeholderText(),
                 QString("Masukan konfirmasi password"));
        for (CustomInputField* field :
             {page->oldPasswordField(), page->newPasswordField(), page->confirmationField()}) {
            QVERIFY(field->isPassword());
            QVERIFY(!field->hasError());
        }
        QCOMPARE(page->saveButton()->text(), QString("Simpan"));
        QVERIFY(page->saveButton()->isEnabled());
    }

    void anAccountWithoutAPasswordAsksOnlyForTheNewOne() {
        // An empty hash makes the account passwordless. The page then builds no old-password
        // field, and saving with only the new password and its confirmation must still store a
        // matching hash.
        setPasswordHash(QString());
        ChangePasswordView* page = openChecked(fixture.user());
        QVERIFY(page);
        QVERIFY(!page->hasPassword());
        QVERIFY(!page->oldPasswordField());
        QVERIFY(page->newPasswordField()->isVisible());
        QVERIFY(page->confirmationField()->isVisible());

        fill(page->newPasswordField(), "baru123");
        fill(page->confirmationField(), "baru123");
        press(page->saveButton());
        QTRY_COMPARE(fixture.snackBars().currentText(), QString("Password berhasil diubah"));
        QVERIFY(dev::PasswordHasher::verify("baru123", account().passwordHash));
    }

    void checksRunWhenSimpanIsPressed_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        // One expected error text per field, in the order old, new, confirmation; an empty string
        // means the field shows no error.
        QTest::addColumn<QStringList>("errors"); // old, new, confirmation
        QTest::newRow("all empty")
            << ""
            << ""
            << ""
            << QStringList{"Password lama wajib diisi", "Password baru wajib diisi",
                           "Konfirmasi password wajib diisi"};
        // Five characters fall below the minimum of six. sixCharactersChangeThePassword covers the
        // boundary from the other side.
        QTest::newRow("five characters")
            << "rahasia123"
            << "abcde"
            << "abcde" << QStringList{"", "Password minimal 6 karakter", ""};
        QTest::newRow("confirmation differs")
            << "rahasia123"
            << "abcdef"
            << "abcdeg" << QStringList{"", "", "Password tidak cocok"};
        QTest::newRow("confirmation empty")
            << "rahasia123"
            << "abcdef"
            << "" << QStringList{"", "", "Konfirmasi password wajib diisi"};
    }

    void checksRunWhenSimpanIsPressed() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, errors);
        ChangePasswordView* page = openChecked(fixture.user());
        QVERIFY(page);
        fill(page->oldPasswordField(), oldPassword);
        fill(page->newPasswordField(), newPassword);
        fill(page->confirmationField(), confirmation);
        // Nothing is checked while typing.
        QVERIFY(!page->newPasswordField()->hasError());
        // Validation happens only on this press, so the error texts can be compared immediately
        // after it.
        press(page->saveButton());
        QCOMPARE(page->oldPasswordField()->errorText(), errors[0]);
        QCOMPARE(page->newPasswordField()->errorText(), errors[1]);
        QCOMPARE(page->confirmationField()->errorText(), errors[2]);
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        // A failing check must not send any update request.
        QCOMPARE(updateRequests(), 0);
        QVERIFY(!page->isLoading());
    }

    void sixCharactersChangeThePassword() {
        ChangePasswordView* page = openChecked(fixture.user());
        QVERIFY(page);
        fill(page->oldPasswordField(), SignInFixture::kPassword);
        fill(page->newPasswordField(), "abcdef");
        fill(page->confirmationField(), "abcdef");
        // Holding the update reply keeps the page in its loading state, so the spinner can be
        // checked. Releasing the reply should give the success text and a navigation back to
        // /main.
        fixture.service->holdRepliesTo(QStringLiteral("/api/user/updatePassword/"));
        press(page->saveButton());
        // The spinner while the change is on its way.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service->heldReplyCount(), 1, 30000);
        QVERIFY(page->isLoading());
        QVERIFY(page->loadingSwitch()->isLoading());
        fixture.service->releaseHeldReplies();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.snackBars().currentText(),
                                  QString("Password berhasil diubah"), 30000);
        QTRY_COMPARE(fixture.navigator().routeNames(), QStringList{"/main"});
        QCOMPARE(updateRequests(), 1);
        // The stored hash must now verify against the new six-character password.
        QVERIFY(dev::PasswordHasher::verify("abcdef", account().passwordHash));
    }

    void aWrongCurrentPasswordKeepsTheForm() {
        ChangePasswordView* page = openChecked(fixture.user());
        QVERIFY(page);
        fill(page->oldPasswordField(), "bukanini");
        fill(page->newPasswordField(), "abcdef");
        fill(page->confirmationField(), "abcdef");
        press(page->saveButton());
        QTRY_COMPARE(fixture.snackBars().currentText(),
                     QString("Gagal mengubah password: Password lama salah."));
        // On refusal the page stays on top, with the form contents kept and the button restored.
        // The stored hash is unchanged.
        QCOMPARE(fixture.navigator().topPage(), page);
        QVERIFY(!page->isLoading());
        QCOMPARE(page->saveButton()->text(), QString("Simpan"));
        QVERIFY(page->saveButton()->isEnabled());
        QCOMPARE(page->newPasswordField()->text(), QString("abcdef"));
        QCOMPARE(account().passwordHash, originalHash);
    }

    void theOutcomeIsSaidAfterThePageIsLeft_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << SignInFixture::kPassword << QString("Password berhasil diubah")
                                 << true;
        QTest::newRow("refused") << QString("bukanini")
                                 << QString("Gagal mengubah password: Password lama salah.")
                                 << false;
    }

    void theOutcomeIsSaidAfterThePageIsLeft() {
        QFETCH(QString, current);
        QFETCH(QString, said);
        QFETCH(bool, changed);
        ChangePasswordView* page = openChecked(fixture.user());
        QVERIFY(page);
        fill(page->oldPasswordField(), current);
        fill(page->newPasswordField(), "abcdef");
        fill(page->confirmationField(), "abcdef");
        // The update reply is held while the page is left through the app bar's leading button.
        // The outcome must still appear in the snack bar afterwards, and the hash changes only in
        // the "changed" row.
        fixture.service->holdRepliesTo(kUpdatePrefix);
        press(page->saveButton());
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service->heldReplyCount(), 1, 30000);
        press(page->appBar()->leadingButton());
        QTRY_COMPARE(fixture.navigator().routeNames(), QStringList{"/main"});
        fixture.service->releaseHeldReplies();
        QTRY_COMPARE_WITH_TIMEOUT(fixture.snackBars().currentText(), said, 30000);
        QCOMPARE(updateRequests(), 1);
        QCOMPARE(dev::PasswordHasher::verify("abcdef", account().passwordHash), changed);
    }

    void aFailedCheckEndsTheLoadingWithItsText() {
        // Another student's record cannot be read: the check fails.
        UserModel other = fixture.user();
        // A user id differing from the signed-in user's makes the service refuse the lookup.
        other.userId = "2";
        ChangePasswordView* page = openChecked(other);
        QVERIFY(page);
        // When the check fails, no form is built: there is only the failure label, carrying the
        // service's error text.
        QVERIFY(!page->newPasswordField());
        QVERIFY(page->checkFailureLabel() && page->checkFailureLabel()->isVisible());
        QCOMPARE(page->checkFailureLabel()->text(),
                 QStringLiteral("Gagal cek password user: Akses ditolak oleh layanan."));
        // Plain text format keeps the error text from being interpreted as rich-text markup.
        QCOMPARE(page->checkFailureLabel()->textFormat(), Qt::PlainText);
    }
};

// QTEST_MAIN provides main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(ChangePasswordTest)
#include "tst_change_password.moc"
