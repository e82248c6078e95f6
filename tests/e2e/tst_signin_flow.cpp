/*
 * Runs one end-to-end test against a started development service. SignInFixture starts the service
 * and supplies the config for an AppHarness, and the test drives the app's widgets with press and
 * typeInto. A ServiceRequestLog records every request the service sees, so the checks can cover
 * both the screens shown and the calls the client made.
 */
#include "features/auth/views/auth_view.h"
#include "features/main/views/main_view.h"
#include "features/onboarding/views/onboarding_view.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/tab_controller.h"
#include "support/service_request_log.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"
#include "support/ui_driving.h"

#include <QLineEdit>
#include <QTest>

using namespace velora;
using namespace velora::test;

// The whole module against the development service: first start, onboarding, e-mail sign-in,
// and the next start that restores the session without asking the service.
class SignInFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartToMainAndBackAfterARestart() {
        SignInFixture fixture;
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
        // The log is opened before the harness exists, so it also records the requests of the
        // first start.
        ServiceRequestLog log;
        fixture.harness = std::make_unique<AppHarness>(fixture.config());
        AppHarness& app = *fixture.harness;

        // First start: the splash, then the onboarding.
        app.start(200);
        // Straight after start only the splash route is on the stack; the onboarding replaces it
        // later, so it is waited for.
        QCOMPARE(app.navigator().routeNames(), QStringList{"/"});
        QTRY_COMPARE_WITH_TIMEOUT(app.navigator().routeNames(), QStringList{"/onboarding"}, 10000);
        auto* onboarding = qobject_cast<OnboardingView*>(app.top());
        QVERIFY(onboarding);

        press(onboarding->signInButton());
        QCOMPARE(app.navigator().routeNames(), QStringList{"/auth"});
        QTRY_VERIFY(fixture.emailForm() && fixture.emailForm()->isVisible());
        // Tab index 0 is checked together with the visible e-mail form, so the auth page opens on
        // the e-mail sign-in.
        QCOMPARE(fixture.authView()->tabController().index(), 0);

        EmailSignInView* form = fixture.emailForm();
        typeInto(form->emailField()->lineEdit(), SignInFixture::kCompleteUser);
        typeInto(form->passwordField()->lineEdit(), SignInFixture::kPassword);
        press(form->signInButton());
        // Only the bottom route of the stack is compared, so pages pushed above the main shell
        // still pass.
        QTRY_VERIFY_WITH_TIMEOUT(app.navigator().routeNames().value(0) == "/main", 10000);
        QVERIFY(qobject_cast<MainView*>(app.navigator().topPage()));
        QCOMPARE(log.count("POST", "/api/auth/login/email"), 1);
        QCOMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 1);
        // The token and user data stored here are what the restart reads back.
        QVERIFY(app.secureStore().values().contains("auth_token"));
        QVERIFY(app.secureStore().values().contains("user_data"));

        // The next start goes straight to the tab shell with what was stored.
        log.clear();
        app.restart(200);
        QTRY_VERIFY_WITH_TIMEOUT(app.navigator().routeNames().value(0) == "/main", 10000);
        QVERIFY(qobject_cast<MainView*>(app.navigator().topPage()));
        // No sign-in request after the restart shows that the session came from the secure store.
        QCOMPARE(log.count("POST", "/api/auth/login/email"), 0);
        for (const QString& line : log.lines()) {
            // The shell and its home tab load what they show; nothing else is asked.
            QVERIFY2(line.startsWith("GET /api/major/list ") || line.startsWith("GET /ip ") ||
                         isTabShellLoad(line),
                     qPrintable(line));
        }
        // Still one active session: the restart opened no second one on the service.
        QCOMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 1);
        QVERIFY(app.auth().user());
        QCOMPARE(app.auth().user()->email, SignInFixture::kCompleteUser);
    }
};

QTEST_MAIN(SignInFlowTest)
#include "tst_signin_flow.moc"
