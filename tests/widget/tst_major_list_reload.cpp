#include "features/auth/major/views/major_selection_view.h"
#include "features/auth/sign_up/views/sign_up_view.h"
#include "features/auth/widgets/major_dropdown.h"
#include "presentation/widgets/tab_strip.h"
#include "presentation/widgets/tab_strip_button.h"
#include "support/await_task.h"
#include "support/fault_proxy.h"
#include "support/sign_in_fixture.h"
#include "support/ui_driving.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {
const QString kMajorsPath = QStringLiteral("/api/major/list");
const QString kFailureLead = QStringLiteral("Daftar jurusan belum dapat dimuat.");

enum class Page { SignUp, MajorSelection };
} // namespace

Q_DECLARE_METATYPE(Page)

// The majors dropdowns after the first load of the majors failed: a page that shows the box
// asks for the list again, and says so under the box while it cannot be had.
class MajorListReloadTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;
    FaultProxy proxy;
    Page page = Page::SignUp;
    int requestsBefore = 0;

    AuthProvider& auth() const { return fixture.harness->auth(); }
    // Those of the current test only: the proxy counts across tests.
    int majorRequests() const { return proxy.requestCount("GET", kMajorsPath) - requestsBefore; }

    QWidget* pageWidget() const {
        AuthView* authView = fixture.authView();
        if (!authView) {
            return nullptr;
        }
        if (page == Page::MajorSelection) {
            return qobject_cast<MajorSelectionView*>(authView->body());
        }
        return authView->tabView() ? qobject_cast<SignUpView*>(authView->tabView()->page(1))
                                   : nullptr;
    }
    MajorDropdown* dropdown() const {
        QWidget* shown = pageWidget();
        if (auto* major = qobject_cast<MajorSelectionView*>(shown)) {
            return major->majorDropdown();
        }
        auto* signUp = qobject_cast<SignUpView*>(shown);
        return signUp ? signUp->majorDropdown() : nullptr;
    }
    bool failureShown() const {
        QLabel* label = dropdown()->loadFailureLabel();
        return label->isVisible() && label->text().startsWith(kFailureLead) &&
               label->text().size() > kFailureLead.size();
    }

    // The sign-up tab, or the major page of a signed-in student without a major.
    void openPage() {
        QVERIFY(fixture.openSignInPage());
        if (page == Page::SignUp) {
            press(fixture.authView()->tabStrip()->tab(1));
        } else {
            QVERIFY(awaitTask(auth().signInWithEmail(SignInFixture::kUserWithoutMajor,
                                                     SignInFixture::kPassword)));
        }
        QTRY_VERIFY(pageWidget() && pageWidget()->isVisible());
    }

    void showAgain() {
        pageWidget()->hide();
        pageWidget()->show();
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startServiceBehind(proxy, &error), qPrintable(error));
    }

    void init() {
        fixture.service->revokeAllSessions();
        requestsBefore = proxy.requestCount("GET", kMajorsPath);
    }

    void cleanup() {
        fixture.close();
        proxy.clearRules();
    }

    void pages_data() {
        QTest::addColumn<Page>("shown");
        QTest::newRow("sign-up form") << Page::SignUp;
        QTest::newRow("major page") << Page::MajorSelection;
    }

    void aPageFillsTheBoxOnceTheServiceIsBack_data() { pages_data(); }
    void aPageFillsTheBoxOnceTheServiceIsBack() {
        QFETCH(Page, shown);
        page = shown;
        proxy.add(FaultRule::answer("GET", kMajorsPath, 500).once());
        openPage();
        QTRY_COMPARE(dropdown()->comboBox()->count(), 5);
        QCOMPARE(dropdown()->comboBox()->currentIndex(), -1);
        QVERIFY(!dropdown()->loadFailureLabel()->isVisible());
        // The start's failed load and one more.
        QCOMPARE(majorRequests(), 2);
        showAgain();
        QCOMPARE(majorRequests(), 2);
    }

    void aPageSaysSoWhileTheServiceFails_data() { pages_data(); }
    void aPageSaysSoWhileTheServiceFails() {
        QFETCH(Page, shown);
        page = shown;
        const int rule = proxy.add(FaultRule::answer("GET", kMajorsPath, 500));
        openPage();
        QTRY_VERIFY(failureShown());
        QCOMPARE(dropdown()->comboBox()->count(), 0);
        // Showing the page asked again after the start's load.
        const int failed = proxy.ruleMatchCount(rule);
        QVERIFY2(failed >= 2, qPrintable(QString::number(failed)));

        // Several asks while one load is under way send one request.
        showAgain();
        QVERIFY(auth().isLoadingMajors());
        QVERIFY(!dropdown()->loadFailureLabel()->isVisible());
        auth().loadMajorsIfEmpty();
        auth().loadMajorsIfEmpty();
        QTRY_VERIFY(failureShown());
        QCOMPARE(proxy.ruleMatchCount(rule), failed + 1);

        // Showing the page again once the service is back fills the box.
        proxy.clearRules();
        showAgain();
        QTRY_COMPARE(dropdown()->comboBox()->count(), 5);
        QVERIFY(!dropdown()->loadFailureLabel()->isVisible());
        QCOMPARE(majorRequests(), failed + 2);
    }
};

QTEST_MAIN(MajorListReloadTest)
#include "tst_major_list_reload.moc"
