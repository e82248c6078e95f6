/*
 * Runs the profile edit page against a development service that sits behind a fault-injecting
 * proxy, with a student signed in before each test. openLoaded pushes the edit route and returns
 * the page only after its loading switch has shown and ended. Tests then check the fields, the
 * failure view or the app bar. The cases are the loaded read-only fields, a refused read of
 * another user's details, a one-shot 503 that keeps the earlier details and offers a retry, and
 * the back arrow. Cleanup clears the proxy's rules, so a fault added in one test does not reach
 * the next.
 */
#include "accounts/account_store.h"
#include "core/service_context.h"
#include "features/profile/account_pages/loading_switch.h"
#include "features/profile/edit_profile/views/edit_profile_view.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/retry_message_view.h"
#include "support/account_pages_fixture.h"
#include "support/client_requests.h"
#include "support/fault_proxy.h"
#include "support/loading_watch.h"
#include "support/service_request_log.h"
#include "support/ui_driving.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

// The profile details page against the development service, with the demo student signed in.
class EditProfileTest : public QObject {
    Q_OBJECT

    AccountPagesFixture fixture;
    // Sits between the client and the service. Rules added to it rewrite matching requests, and it
    // counts requests by method and path.
    FaultProxy proxy;

    // Path of the detail request, built from the user id. It is used both for fault rules and for
    // request counts.
    QString detailPath(const UserModel& user) const {
        return "/api/user-detail/findByUserId/" + user.userId;
    }

    // Returns null when the client never settles, the top page is not an edit view, or the load is
    // not seen. Callers wrap the result in QVERIFY.
    EditProfileView* openLoaded(const UserModel& user) {
        // The home page's loads share the loading state: they are over first.
        if (!waitClientQuiet()) {
            // The edit page is not opened while home-page requests are still running.
            return nullptr;
        }
        // The user model is the route argument, and the page loads the details of its userId. This
        // is how a test asks for user 2.
        fixture.navigator().pushNamed("/profile/edit", user);
        auto* page = qobject_cast<EditProfileView*>(fixture.navigator().topPage());
        if (!page) {
            return nullptr;
        }
        // Every change of the switch from now on is seen, however quickly the load ends.
        const LoadingWatch watch(page->loadingSwitch());
        // Both conditions must hold: the switch was seen on and then off, and the client went
        // quiet while the switch was off.
        const bool loaded = watch.waitShownAndEnded() &&
                            waitClientQuiet([page] { return !page->loadingSwitch()->isLoading(); });
        return loaded ? page : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        // The service starts once for the whole run, behind the proxy. If it fails, the run stops
        // with the reported error.
        QVERIFY2(fixture.startServiceBehind(proxy, &error), qPrintable(error));
    }

    void init() {
        // Sessions left from the previous test are revoked before signing in again.
        fixture.service->revokeAllSessions();
        QVERIFY(fixture.signIn());
    }

    void cleanup() {
        fixture.close();
        proxy.clearRules();
    }

    void showsTheDetailsLoadedWhenItOpens() {
        ServiceRequestLog log;
        EditProfileView* page = openLoaded(fixture.user());
        QVERIFY(page);
        // Exactly one detail request is logged, so opening the page must not fetch twice.
        QCOMPARE(log.count("GET", "/api/user-detail/findByUserId/" + fixture.user().userId), 1);
        // The expected values come from the service's own account store, not from literals.
        const std::optional<dev::UserDetail> detail =
            fixture.service->context().accounts.detailOf(fixture.user().userId);
        // A birth date must exist, or the comparison below would dereference an empty optional.
        QVERIFY(detail && detail->dateOfBirth);
        QCOMPARE(page->nameField()->text(), detail->fullName);
        QCOMPARE(page->institutionField()->text(), detail->institutionName);
        // The field shows the date as yyyy-MM-dd, so 5 March 2001 reads 2001-03-05.
        QCOMPARE(page->birthDateField()->text(), detail->dateOfBirth->toString("yyyy-MM-dd"));
        // Nothing can save them, so they are not editable.
        for (CustomInputField* field :
             {page->nameField(), page->institutionField(), page->birthDateField()}) {
            QVERIFY(field->lineEdit()->isReadOnly());
        }
    }

    void anotherStudentsDetailsAreNeverShown() {
        EditProfileView* first = openLoaded(fixture.user());
        QVERIFY(first && !first->nameField()->text().isEmpty());
        fixture.navigator().pop();
        // Another student's details cannot be read.
        UserModel other = fixture.user();
        // User id 2 is not the signed-in student, so the service refuses this read.
        other.userId = "2";
        EditProfileView* page = openLoaded(other);
        QVERIFY(page);
        QVERIFY(page->failureView() && page->failureView()->isVisible());
        QCOMPARE(page->failureView()->text(),
                 QStringLiteral("Gagal memuat data pengguna: Akses ditolak oleh layanan."));
        // Neither the first student's details nor empty fields that look like a profile.
        for (CustomInputField* field :
             {page->nameField(), page->institutionField(), page->birthDateField()}) {
            // The fields are both empty and hidden, so only the failure message shows.
            QVERIFY(field->text().isEmpty());
            QVERIFY(!field->isVisible());
        }
    }

    void aFailedReloadKeepsTheDetailsAndRetries() {
        EditProfileView* first = openLoaded(fixture.user());
        QVERIFY(first);
        const QString name = first->nameField()->text();
        QVERIFY(!name.isEmpty());
        fixture.navigator().pop();
        // The count is taken before the fault rule is added, so the final check covers only the
        // failed request and its retry.
        const int before = proxy.requestCount("GET", detailPath(fixture.user()));
        // once(): only the next detail request gets a 503. The retry reaches the real service.
        proxy.add(FaultRule::answer("GET", detailPath(fixture.user()), 503).once());
        EditProfileView* page = openLoaded(fixture.user());
        QVERIFY(page);
        // Said over the details shown before, with a way to try again.
        QVERIFY(page->failureView() && page->failureView()->isVisible());
        QCOMPARE(page->failureView()->text(),
                 QStringLiteral("Gagal memuat data pengguna: Layanan sedang bermasalah. Coba lagi "
                                "beberapa saat lagi."));
        QVERIFY(page->nameField()->isVisible());
        QCOMPARE(page->nameField()->text(), name);
        QVERIFY(page->failureView()->retryButton());
        press(page->failureView()->retryButton());
        // The failure view disappears only after the retried load succeeds. QTRY waits for the
        // reply.
        QTRY_VERIFY(!page->failureView());
        QTRY_VERIFY(!page->loadingSwitch()->isLoading());
        QCOMPARE(page->nameField()->text(), name);
        // before + 2 counts the request answered with 503 plus the successful retry.
        QCOMPARE(proxy.requestCount("GET", detailPath(fixture.user())), before + 2);
    }

    void theBackArrowClosesThePage() {
        EditProfileView* page = openLoaded(fixture.user());
        QVERIFY(page);
        QCOMPARE(page->appBar()->title(), QString("Edit Profil"));
        QCOMPARE(page->appBar()->leadingButton()->accessibleName(), QString("Kembali"));
        press(page->appBar()->leadingButton());
        // Pressing back pops the edit route, which leaves only the main route.
        QTRY_COMPARE(fixture.navigator().routeNames(), QStringList{"/main"});
    }
};

QTEST_MAIN(EditProfileTest)
#include "tst_edit_profile.moc"
