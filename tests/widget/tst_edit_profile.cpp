#include "accounts/account_store.h"
#include "core/service_context.h"
#include "features/profile/account_pages/loading_switch.h"
#include "features/profile/edit_profile/views/edit_profile_view.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "support/account_pages_fixture.h"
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

    EditProfileView* openLoaded(const UserModel& user) {
        fixture.navigator().pushNamed("/profile/edit", user);
        auto* page = qobject_cast<EditProfileView*>(fixture.navigator().topPage());
        if (!page) {
            return nullptr;
        }
        // Every change of the switch from now on is seen, however quickly the load ends.
        const LoadingWatch watch(page->loadingSwitch());
        return watch.waitShownAndEnded() ? page : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void init() {
        fixture.service->revokeAllSessions();
        QVERIFY(fixture.signIn());
    }

    void cleanup() { fixture.close(); }

    void showsTheDetailsLoadedWhenItOpens() {
        ServiceRequestLog log;
        EditProfileView* page = openLoaded(fixture.user());
        QVERIFY(page);
        QCOMPARE(log.count("GET", "/api/user-detail/findByUserId/" + fixture.user().userId), 1);
        const std::optional<dev::UserDetail> detail =
            fixture.service->context().accounts.detailOf(fixture.user().userId);
        QVERIFY(detail && detail->dateOfBirth);
        QCOMPARE(page->nameField()->text(), detail->fullName);
        QCOMPARE(page->institutionField()->text(), detail->institutionName);
        QCOMPARE(page->birthDateField()->text(), detail->dateOfBirth->toString("yyyy-MM-dd"));
        // Nothing can save them, so they are not editable.
        for (CustomInputField* field :
             {page->nameField(), page->institutionField(), page->birthDateField()}) {
            QVERIFY(field->lineEdit()->isReadOnly());
        }
    }

    void aFailedLoadLeavesTheFieldsEmpty() {
        EditProfileView* first = openLoaded(fixture.user());
        QVERIFY(first && !first->nameField()->text().isEmpty());
        fixture.navigator().pop();
        // Another student's details cannot be read.
        UserModel other = fixture.user();
        other.userId = "2";
        EditProfileView* page = openLoaded(other);
        QVERIFY(page);
        QVERIFY(page->nameField()->text().isEmpty());
        QVERIFY(page->institutionField()->text().isEmpty());
        QVERIFY(page->birthDateField()->text().isEmpty());
    }

    void theBackArrowClosesThePage() {
        EditProfileView* page = openLoaded(fixture.user());
        QVERIFY(page);
        QCOMPARE(page->appBar()->title(), QString("Edit Profil"));
        QCOMPARE(page->appBar()->leadingButton()->accessibleName(), QString("Kembali"));
        press(page->appBar()->leadingButton());
        QTRY_COMPARE(fixture.navigator().routeNames(), QStringList{"/main"});
    }
};

QTEST_MAIN(EditProfileTest)
#include "tst_edit_profile.moc"
