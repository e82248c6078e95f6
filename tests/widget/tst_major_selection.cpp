/*
 * Drives the major page that a verified student without a major reaches after signing in, against
 * the development service. Each test starts from the same state: init restores the stored account,
 * opens the sign-in page, starts a new request log, signs in by email and waits until the auth
 * view's body is a visible MajorSelectionView. The helpers reach the page's widgets through the
 * auth view and count PUT requests to the user update path in that log. The tests cover the page's
 * texts, the sorted list, how the open list is drawn, validation without a choice, a held save, a
 * refused save and both ways back.
 */
#include "accounts/account_store.h"
#include "core/service_context.h"
#include "core/ui/snack_bar_host.h"
#include "features/auth/major/views/major_selection_view.h"
#include "features/auth/widgets/auth_message_colors.h"
#include "features/auth/widgets/major_dropdown.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/themed_label.h"
#include "support/await_task.h"
#include "support/client_requests.h"
#include "support/service_request_log.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"
#include "support/ui_driving.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {
// Prefix of the update request; updateRequests matches log lines that begin with "PUT " followed
// by it.
const QString kUpdatePath = QStringLiteral("/api/user/update/");
} // namespace

// The major page of a verified student without a major, against the development service.
class MajorSelectionTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;
    // Made anew in each init, after the sign-in page opens and before signing in, so its lines
    // belong to the current test only.
    std::unique_ptr<ServiceRequestLog> log;
    // The account as stored before any test ran; init writes it back, so a major saved or a role
    // changed in one test does not carry into the next.
    std::optional<dev::Account> original;

    Navigator& navigator() const { return fixture.harness->navigator(); }
    AuthProvider& auth() const { return fixture.harness->auth(); }
    SnackBarHost& snackBars() const { return fixture.harness->app().scope().snackBars(); }
    dev::AccountStore& accounts() const { return fixture.service->context().accounts; }

    // Null while there is no auth view or its body is another widget, because qobject_cast returns
    // null for any other type.
    MajorSelectionView* page() const {
        AuthView* authView = fixture.authView();
        return authView ? qobject_cast<MajorSelectionView*>(authView->body()) : nullptr;
    }
    // Assumes page() is not null; callers use it only after init has waited for the page.
    QComboBox* combo() const { return page()->majorDropdown()->comboBox(); }

    // Counts only update requests among all logged lines, e.g. one press of Simpan that reaches
    // the service gives 1.
    int updateRequests() const {
        int n = 0;
        for (const QString& line : log->lines()) {
            n += line.startsWith("PUT " + kUpdatePath) ? 1 : 0;
        }
        return n;
    }

    // A name missing from the list fails the test at QVERIFY, which returns from this helper only,
    // so the index is never set to -1.
    void choose(const QString& majorName) {
        const int index = combo()->findText(majorName);
        QVERIFY(index >= 0);
        combo()->setCurrentIndex(index);
    }

private Q_SLOTS:
    // Checks that the demo account exists and has no major, since every test relies on the sign-in
    // leading to the major page.
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
        original = accounts().findByEmail(SignInFixture::kUserWithoutMajor);
        QVERIFY(original && !original->majorId);
    }

    // Sessions are revoked and the account restored before signing in, so the sign-in sees no old
    // session and no major saved by an earlier test.
    void init() {
        fixture.service->revokeAllSessions();
        accounts().update(*original);
        QVERIFY(fixture.openSignInPage());
        log = std::make_unique<ServiceRequestLog>();
        QVERIFY(awaitTask(
            auth().signInWithEmail(SignInFixture::kUserWithoutMajor, SignInFixture::kPassword)));
        QTRY_VERIFY(page() && page()->isVisible());
    }

    void cleanup() {
        fixture.close();
        log.reset();
    }

    void thePageOffersTheMajorsSortedByName() {
        QCOMPARE(page()->titleLabel()->text(), QString("Pilih Jurusan Anda"));
        QVERIFY(page()->titleLabel()->alignment() & Qt::AlignHCenter);
        QCOMPARE(page()->backButton()->accessibleName(), QString("Kembali"));
        QCOMPARE(combo()->placeholderText(), QString("Pilih Jurusan"));
        QCOMPARE(combo()->currentIndex(), -1);
        QCOMPARE(page()->saveButton()->text(), QString("Simpan"));
        QVERIFY(page()->saveButton()->isEnabled());
        // The service delivers them in another order.
        QStringList delivered;
        for (const MajorModel& major : auth().majors()) {
            delivered << major.majorName;
        }
        // The service sends this name first while the box shows it last, which proves the box
        // sorts by name rather than keeping the delivered order.
        QCOMPARE(delivered.first(), QString("Teknik Informatika"));
        QStringList shown;
        for (int i = 0; i < combo()->count(); ++i) {
            shown << combo()->itemText(i);
        }
        QCOMPARE(shown, (QStringList{"Akuntansi", "Ilmu Komunikasi", "Manajemen",
                                     "Sistem Informasi", "Teknik Informatika"}));
        // Item data holds the major's id as a string, here "3" for Manajemen; selectedMajorId and
        // the saved account use the same value.
        QCOMPARE(combo()->itemData(combo()->findText("Manajemen")).toString(), QString("3"));
    }

    // The open list starts with the first major (no empty row for the missing choice) and draws
    // every name in the text colour, not the faded hint colour.
    void theOpenListShowsEveryNameInTheTextColour() {
        combo()->showPopup();
        QAbstractItemView* list = combo()->view();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->model()->rowCount(), 5);
        const QModelIndex first = list->model()->index(0, 0);
        // The point 4 pixels in from the top left falls on row 0, so no empty row sits above the
        // first major.
        QCOMPARE(list->indexAt(QPoint(4, 4)), first);
        const QRect firstRow = list->visualRect(first);
        QVERIFY2(firstRow.top() <= 4, qPrintable(QString::number(firstRow.top())));

        const QImage drawn = list->grab().toImage();
        const QRect row = list->visualRect(list->model()->index(2, 0));
        // Starts at 255, the lightest grey value, and keeps the darkest pixel of row 2, which is
        // the drawn text rather than the background.
        int darkest = 255;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            for (int x = row.left(); x <= row.right(); ++x) {
                darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
            }
        }
        // Light theme: the text colour is near black, the hint colour a light grey.
        const int text = qGray(AppTheme::current().bodyLarge.color.rgb());
        const int hint = qGray(AppTheme::current().inputHint.rgb());
        // Passes when the darkest pixel lies nearer the text grey than the hint grey, e.g. darkest
        // 30, text 20 and hint 180 give 10 < 150.
        QVERIFY2(
            std::abs(darkest - text) < std::abs(darkest - hint),
            qPrintable(
                QStringLiteral("darkest %1, text %2, hint %3").arg(darkest).arg(text).arg(hint)));
        combo()->hidePopup();
    }

    void savingWithoutAChoiceSendsNothing() {
        press(page()->saveButton());
        QCOMPARE(page()->majorDropdown()->errorText(), QString("Pilih jurusan Anda"));
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        // The empty choice shows its error under the box and sends no update.
        QCOMPARE(updateRequests(), 0);
        QVERIFY(!page()->isSaving());
    }

    void aSavedMajorOpensTheTabShellAlone() {
        choose("Manajemen");
        QCOMPARE(page()->selectedMajorId(), std::optional<QString>("3"));
        // The update waits on the service while the button is looked at.
        fixture.service->holdRepliesTo(kUpdatePath);
        press(page()->saveButton());
        // Waits up to 20 seconds for the service to hold the one update reply, so the button's
        // saving state is checked while the save is still under way.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.service->heldReplyCount(), 1, 20000);
        QCOMPARE(page()->saveButton()->text(), QString("Menyimpan..."));
        QVERIFY(!page()->saveButton()->isEnabled());
        fixture.service->releaseHeldReplies();
        // Only after the held reply is released does the navigator end with the tab shell as its
        // one page.
        QTRY_VERIFY_WITH_TIMEOUT(isTabShellAlone(navigator()), 20000);
        QCOMPARE(updateRequests(), 1);
        // The new major is checked in three places: the signed-in user, the provider's need for a
        // major page, and the service's stored account.
        QCOMPARE(auth().user()->majorId, std::optional<QString>("3"));
        QVERIFY(!auth().needsMajorSelection());
        QCOMPARE(accounts().findByEmail(SignInFixture::kUserWithoutMajor)->majorId,
                 std::optional<QString>("3"));
        // Only one tab shell, even after the loads the page waited for.
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QVERIFY(isTabShellAlone(navigator())); // nothing beneath it
    }

    void aRefusedUpdateKeepsTheChoiceAndTellsWhy() {
        // The account's role changed on the service meanwhile: the update is refused.
        dev::Account changed = *accounts().findByEmail(SignInFixture::kUserWithoutMajor);
        changed.roleId = "3";
        accounts().update(changed);
        choose("Akuntansi");
        press(page()->saveButton());
        // Waits until the snack bar shows any text, then checks the whole message once.
        QTRY_VERIFY(!snackBars().currentText().isEmpty());
        const QString text = snackBars().currentText();
        // What failed is said once, and why in our words, not in the service's English.
        QCOMPARE(text, QStringLiteral("Gagal memperbarui jurusan: Akses ditolak oleh layanan."));
        QCOMPARE(snackBars().currentBackground(), authErrorColor());
        // After the failure the button returns to its idle text and is enabled again, the chosen
        // major stays selected and the route stack still holds only "/auth".
        QTRY_COMPARE(page()->saveButton()->text(), QString("Simpan"));
        QVERIFY(page()->saveButton()->isEnabled());
        QCOMPARE(combo()->currentText(), QString("Akuntansi"));
        QCOMPARE(navigator().routeNames(), QStringList{"/auth"});
        QVERIFY(!auth().user()->hasMajor());
    }

    // Two rows run the same test, once with the page's arrow button and once with the platform's
    // back action.
    void backReturnsToTheTabsAndALaterVisitStartsEmpty_data() {
        QTest::addColumn<bool>("platformBack");
        QTest::newRow("arrow") << false;
        QTest::newRow("platform back action") << true;
    }

    void backReturnsToTheTabsAndALaterVisitStartsEmpty() {
        QFETCH(bool, platformBack);
        choose("Manajemen");
        if (platformBack) {
            combo()->setFocus(Qt::OtherFocusReason);
            // The back action is sent as Alt+Left to the focused box, so it reaches the page
            // through the keyboard rather than through the arrow button.
            QTest::keyClick(combo(), Qt::Key_Left, Qt::AltModifier);
        } else {
            press(page()->backButton());
        }
        // Going back signs the user out and shows the auth tabs again, still on the one "/auth"
        // route.
        QCOMPARE(fixture.authView()->currentBody(), AuthView::Body::Tabs);
        QVERIFY(!auth().user());
        QCOMPARE(navigator().routeNames(), QStringList{"/auth"});

        // Signing in again builds the page anew, and the earlier choice of Manajemen is not kept.
        QVERIFY(awaitTask(
            auth().signInWithEmail(SignInFixture::kUserWithoutMajor, SignInFixture::kPassword)));
        QTRY_VERIFY(page());
        QCOMPARE(combo()->currentIndex(), -1);
        QVERIFY(!page()->selectedMajorId());
    }
};

QTEST_MAIN(MajorSelectionTest)
#include "tst_major_selection.moc"
