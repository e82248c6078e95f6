/*
 * Drives the sign-in page through real widgets against a development service that the fixture
 * starts once for the whole run. Before each test, every session is revoked and the sign-in page
 * is opened again, so each test starts signed out on the tabs. Table-driven tests check two pure
 * selection rules: which body the page shows for a session state, and which sub-view the Sign In
 * tab shows for two flags. The other tests press, type and drag, then read the outcome from the
 * page, the provider and the navigator's route list. cleanup closes the page and restores the
 * 1280x800 window size.
 */
#include "core/storage/preferences.h"
#include "features/auth/forget_password/views/forget_password_view.h"
#include "features/auth/major/views/major_selection_view.h"
#include "features/auth/otp/views/otp_by_google_view.h"
#include "features/auth/sign_in/views/whatsapp_sign_in_view.h"
#include "features/auth/sign_in/widgets/or_separator.h"
#include "features/auth/sign_up/views/sign_up_view.h"
#include "features/auth/widgets/auth_header.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/secondary_button.h"
#include "presentation/widgets/tab_controller.h"
#include "presentation/widgets/tab_strip_button.h"
#include "presentation/widgets/themed_label.h"
#include "support/client_requests.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"
#include "support/ui_driving.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

class AuthViewTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;

    // Shortcuts into the fixture's harness, so test bodies read as the user's steps.
    Navigator& navigator() const { return fixture.harness->navigator(); }
    AuthProvider& auth() const { return fixture.harness->auth(); }
    AuthView* page() const { return fixture.authView(); }

    // Signs in through the provider rather than the form, blocking on the coroutine with
    // QCoro::waitFor. Every fixture user shares one password, so the email alone picks the session
    // state the test gets.
    bool signInDirectly(const QString& email) {
        return QCoro::waitFor(auth().signInWithEmail(email, SignInFixture::kPassword));
    }

    // Selects the tab by pressing its strip button, the same path a user takes. The controller
    // index is compared only after the tab view stops animating, so a slide still in progress
    // cannot be mistaken for the result.
    void selectTab(int index) {
        press(page()->tabStrip()->tab(index));
        QTRY_VERIFY(!page()->tabView()->isAnimating());
        QCOMPARE(page()->tabController().index(), index);
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        // startService fills error on failure, and QVERIFY2 prints it, so a service that will not
        // start stops the whole test case with its reason.
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void init() {
        // Revoking every session first keeps a sign-in from an earlier test from carrying over, so
        // openSignInPage lands on the signed-out tabs.
        fixture.service->revokeAllSessions();
        QVERIFY(fixture.openSignInPage());
    }

    void cleanup() {
        fixture.close();
        // theHeaderGivesUpHeightInAShortWindow sets its own window size. Restoring 1280x800 here
        // keeps that size from reaching later tests, whose init opens the page at
        // fixture.windowSize.
        fixture.windowSize = QSize(1280, 800);
    }

    void theHeader() {
        AuthHeader* header = page()->header();
        QCOMPARE(header->height(), AuthHeader::kHeight);
        QCOMPARE(header->patternAsset(), QString("assets/patterns/Star.png"));
        QCOMPARE(header->titleLabel()->text(), QString("Selamat Datang \n di VELORAAPP"));
        const TextStyle title = header->titleLabel()->currentStyle();
        QCOMPARE(title.color, QColor(Qt::white));
        QCOMPARE(title.size, 32);
        QCOMPARE(title.weight, QFont::Bold);
        QCOMPARE(page()->tabStrip()->height(), 40);
        QCOMPARE(page()->tabStrip()->tab(0)->text(), QString("Sign In"));
        QCOMPARE(page()->tabStrip()->tab(1)->text(), QString("Sign Up"));
    }

    // A window shorter than 800 takes its height from the header first, down to the title.
    void theHeaderGivesUpHeightInAShortWindow_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("full");
        QTest::newRow("1280x1000") << QSize(1280, 1000) << true;
        QTest::newRow("1280x800") << QSize(1280, 800) << true;
        // 800x600 is the only row shorter than 800, so it is the only one that expects the header
        // below kHeight with the logo hidden.
        QTest::newRow("800x600") << QSize(800, 600) << false;
    }
    void theHeaderGivesUpHeightInAShortWindow() {
        QFETCH(QSize, size);
        QFETCH(bool, full);
        // init has already opened the page at the default size, so the size is set first and the
        // page is then opened again to use it.
        fixture.windowSize = size;
        QVERIFY(fixture.openSignInPage());
        AuthHeader* header = page()->header();
        // QTRY because the header settles to its height only after the window has been laid out.
        QTRY_COMPARE(header->height() == AuthHeader::kHeight, full);
        QCOMPARE(header->isLogoShown(), full);
        if (!full) {
            QCOMPARE(header->height(), header->titleOnlyHeight());
        }
        // The title shows whole above the clipped lower edge.
        const QRect title(header->titleLabel()->mapTo(header, QPoint(0, 0)),
                          header->titleLabel()->size());
        // The title label must not be squeezed below its size hint. Its bottom must also sit more
        // than 20 pixels above the header's lower edge, and the failure message prints that
        // bottom.
        QVERIFY(title.height() >= header->titleLabel()->sizeHint().height());
        QVERIFY2(title.bottom() < header->height() - 20,
                 qPrintable(QString::number(title.bottom())));
    }

    void bodyRules_data() {
        QTest::addColumn<bool>("verified");
        QTest::addColumn<bool>("needsMajor");
        QTest::addColumn<bool>("hasUser");
        QTest::addColumn<int>("body");
        // Verification wins over major selection: the unverified row sets needsMajor false because
        // the unverified user is expected to report no major need.
        QTest::newRow("unverified") << false << false << true << int(AuthView::Body::Verification);
        QTest::newRow("no major") << true << true << true << int(AuthView::Body::MajorSelection);
        QTest::newRow("signed out") << true << false << false << int(AuthView::Body::Tabs);
        QTest::newRow("complete") << true << false << true << int(AuthView::Body::Complete);
    }

    void bodyRules() {
        QFETCH(bool, verified);
        QFETCH(bool, needsMajor);
        QFETCH(bool, hasUser);
        QFETCH(int, body);
        // The real session object brought into each state by the real sign-ins.
        if (hasUser) {
            // Picks the fixture user whose real session produces the row's state. For example,
            // verified=true and needsMajor=true gives kUserWithoutMajor. The signed-out row skips
            // sign-in entirely.
            const QString email = !verified    ? SignInFixture::kUnverifiedUser
                                  : needsMajor ? SignInFixture::kUserWithoutMajor
                                               : SignInFixture::kCompleteUser;
            QVERIFY(signInDirectly(email));
        }
        // The provider's state is checked before bodyFor, so a fixture user in the wrong state
        // fails here rather than as a wrong body.
        QCOMPARE(auth().isVerified(), verified);
        QCOMPARE(auth().needsMajorSelection(), needsMajor);
        QCOMPARE(AuthView::bodyFor(auth()), AuthView::Body(body));
    }

    void aCompleteUserLeavesForMainWithNothingBeneath() {
        // QPointer, so the final check can see the page destroyed once main has replaced it.
        QPointer<AuthView> view = page();
        // Connected after the page, so this runs once the page has chosen its body.
        bool spinnerBeforeMain = false;
        // Using the view as the connection's context drops the lambda when the page is deleted.
        // The view check inside guards calls that arrive while it is being torn down.
        connect(&auth(), &AuthProvider::changed, view, [&]() {
            if (view && view->currentBody() == AuthView::Body::Complete) {
                spinnerBeforeMain = view->body()->findChild<ProgressSpinner*>() &&
                                    navigator().routeNames() == QStringList{"/auth"};
            }
        });
        // The lambda requires the route list to be exactly /auth when the Complete body is chosen,
        // so this push and pop must leave nothing behind.
        navigator().pushNamed("/profile/term");
        navigator().pop();
        typeInto(fixture.emailForm()->emailField()->lineEdit(), SignInFixture::kCompleteUser);
        typeInto(fixture.emailForm()->passwordField()->lineEdit(), SignInFixture::kPassword);
        press(fixture.emailForm()->signInButton());
        QTRY_VERIFY(isTabShellAlone(navigator()));
        // The spinner had to be in the Complete body while /auth was still the only route, that
        // is, before main was pushed.
        QVERIFY(spinnerBeforeMain);
        QTRY_VERIFY(!view);
    }

    void authOpenedForACompleteUserMovesOnAtOnce() {
        // The page is open while the complete user signs in, so it moves to the tab shell without
        // any press.
        QVERIFY(signInDirectly(SignInFixture::kCompleteUser));
        QTRY_VERIFY(isTabShellAlone(navigator()));
        navigator().pushNamed("/profile/term");
        navigator().pushNamed("/auth");
        // Depth 3 is the tab shell plus the two pushed routes. The /auth page must then clear both
        // routes by itself.
        QCOMPARE(navigator().depth(), 3);
        QTRY_VERIFY(isTabShellAlone(navigator()));
        // Later notifications of the same state open nothing more.
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QVERIFY(isTabShellAlone(navigator()));
    }

    void anUnverifiedUserSeesTheVerificationPageWhateverTheTab_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("body");
        QTest::newRow("unverified, Sign In tab")
            << SignInFixture::kUnverifiedUser << 0 << int(AuthView::Body::Verification);
        QTest::newRow("unverified, Sign Up tab")
            << SignInFixture::kUnverifiedUser << 1 << int(AuthView::Body::Verification);
        QTest::newRow("no major, Sign Up tab")
            << SignInFixture::kUserWithoutMajor << 1 << int(AuthView::Body::MajorSelection);
        QTest::newRow("no major, Sign In tab")
            << SignInFixture::kUserWithoutMajor << 0 << int(AuthView::Body::MajorSelection);
    }

    void anUnverifiedUserSeesTheVerificationPageWhateverTheTab() {
        QFETCH(QString, email);
        QFETCH(int, tab);
        QFETCH(int, body);
        // The tab is chosen before signing in, so the later back press can show that this same tab
        // comes back.
        selectTab(tab);
        QVERIFY(signInDirectly(email));
        QCOMPARE(page()->currentBody(), AuthView::Body(body));
        QWidget* shown = page()->body();
        if (AuthView::Body(body) == AuthView::Body::Verification) {
            QVERIFY(qobject_cast<OtpByGoogleView*>(shown));
        } else {
            QVERIFY(qobject_cast<MajorSelectionView*>(shown));
        }
        // The tab strip no longer exists while a full-page body is shown, and no route is pushed
        // for it.
        QVERIFY(!page()->tabStrip());
        QCOMPARE(navigator().routeNames(), QStringList{"/auth"});

        // Its back control brings the tabs back, on the tab selected before.
        auto* verification = qobject_cast<OtpByGoogleView*>(shown);
        // The back control is taken from whichever view the row expects. The earlier qobject_cast
        // checks guarantee that one of the two casts succeeds.
        QAbstractButton* back = verification
                                    ? verification->backButton()
                                    : qobject_cast<MajorSelectionView*>(shown)->backButton();
        QVERIFY(back);
        QCOMPARE(back->accessibleName(), QString("Kembali"));
        press(back);
        QCOMPARE(page()->currentBody(), AuthView::Body::Tabs);
        // Going back signs the user out, and the selected tab must agree in the controller, the
        // strip button and the tab view.
        QVERIFY(!auth().user());
        QCOMPARE(page()->tabController().index(), tab);
        QVERIFY(page()->tabStrip()->tab(tab)->isChecked());
        QCOMPARE(page()->tabView()->currentIndex(), tab);
    }

    void whatsAppAndBackGivesAFreshForm_data() {
        QTest::addColumn<bool>("remembered");
        QTest::newRow("address remembered") << true;
        QTest::newRow("nothing remembered") << false;
    }

    void whatsAppAndBackGivesAFreshForm() {
        QFETCH(bool, remembered);
        if (remembered) {
            // These preferences are written after init has already built the first form, so only
            // the form rebuilt on return can read them.
            Preferences::instance().setBool(EmailSignInView::kRememberMeKey, true);
            Preferences::instance().setString(EmailSignInView::kSavedEmailKey, "ani@velora.id");
        }
        QPointer<EmailSignInView> first = fixture.emailForm();
        // Typed values that must not survive: the fresh form has to start from preferences alone.
        first->emailField()->setText("diketik@velora.id");
        first->passwordField()->setText("rahasia");
        press(first->whatsAppButton());
        SignInView* tab = fixture.signInTab();
        QCOMPARE(tab->currentSubView(), SignInView::SubView::WhatsApp);
        QVERIFY(tab->showWhatsApp());
        auto* whatsApp = qobject_cast<WhatsAppSignInView*>(tab->currentView());
        QVERIFY(whatsApp);
        // The first email form is destroyed once the WhatsApp view replaces it. QTRY because that
        // happens on a later event-loop turn.
        QTRY_VERIFY(!first);

        press(whatsApp->switchToEmailButton());
        QCOMPARE(tab->currentSubView(), SignInView::SubView::Email);
        EmailSignInView* fresh = fixture.emailForm();
        QVERIFY(fresh);
        // The address comes back only from preferences; the typed address and password are gone
        // either way.
        QCOMPARE(fresh->emailField()->text(), remembered ? QString("ani@velora.id") : QString());
        QCOMPARE(fresh->rememberMeBox()->isChecked(), remembered);
        QVERIFY(fresh->passwordField()->text().isEmpty());
    }

    void forgottenPasswordAndBack() {
        press(fixture.emailForm()->forgotPasswordButton());
        SignInView* tab = fixture.signInTab();
        QCOMPARE(tab->currentSubView(), SignInView::SubView::ForgetPassword);
        auto* forgot = qobject_cast<ForgetPasswordView*>(tab->currentView());
        QVERIFY(forgot && forgot->backButton());
        press(forgot->backButton());
        QCOMPARE(tab->currentSubView(), SignInView::SubView::Email);
        // Pressing back clears the showForgetPassword flag itself, not just the shown view.
        QVERIFY(!tab->showForgetPassword());
        QVERIFY(fixture.emailForm());
    }

    void signInTabRules_data() {
        QTest::addColumn<bool>("showWhatsApp");
        QTest::addColumn<bool>("showForgetPassword");
        QTest::addColumn<int>("view");
        QTest::newRow("neither") << false << false << int(SignInView::SubView::Email);
        QTest::newRow("forgotten password")
            << false << true << int(SignInView::SubView::ForgetPassword);
        QTest::newRow("WhatsApp") << true << false << int(SignInView::SubView::WhatsApp);
        // With both flags set, neither special view wins and the tab falls back to the email form.
        QTest::newRow("both") << true << true << int(SignInView::SubView::Email);
    }

    void signInTabRules() {
        QFETCH(bool, showWhatsApp);
        QFETCH(bool, showForgetPassword);
        QFETCH(int, view);
        QCOMPARE(SignInView::subViewFor(showWhatsApp, showForgetPassword),
                 SignInView::SubView(view));
    }

    void theWhatsAppViewIsNotKeptAcrossTabs() {
        press(fixture.emailForm()->whatsAppButton());
        QCOMPARE(fixture.signInTab()->currentSubView(), SignInView::SubView::WhatsApp);
        selectTab(1);
        // Visiting Sign Up rebuilds page 1 as a SignUpView. Returning to tab 0 is then expected to
        // rebuild the Sign In tab from scratch.
        QVERIFY(qobject_cast<SignUpView*>(page()->tabView()->page(1)));
        selectTab(0);
        // The tab was built anew, so it starts on the e-mail form.
        QCOMPARE(fixture.signInTab()->currentSubView(), SignInView::SubView::Email);
        QVERIFY(!fixture.signInTab()->showWhatsApp());
    }

    void swipingBetweenTheTabs() {
        // Dragged over the "Atau" line, which takes no presses of its own.
        auto* separator = fixture.emailForm()->findChild<OrSeparator*>();
        QVERIFY(separator);
        QTRY_VERIFY(separator->isVisible());
        // A drag of half the tab view's width to the left moves to tab 1. The separator is used
        // because it does not swallow the press, so the drag reaches the swipe handling.
        dragBy(separator, separator->rect().center(), QPoint(-page()->tabView()->width() / 2, 0));
        QTRY_VERIFY(!page()->tabView()->isAnimating());
        QCOMPARE(page()->tabController().index(), 1);
        QVERIFY(page()->tabStrip()->tab(1)->isChecked());
        QWidget* signUp = page()->tabView()->page(1);
        QTRY_VERIFY(signUp->isVisible());
        // Dragged over a field's label, which takes no presses either.
        QLabel* label = nullptr;
        // Keeps the last label whose text equals the full-name label. The loop runs through every
        // child, so label stays null only when none matches.
        for (QLabel* candidate : signUp->findChildren<QLabel*>()) {
            label = candidate->text() == SignUpView::kFullNameLabel ? candidate : label;
        }
        QVERIFY(label);
        // Half the width to the right returns to tab 0.
        dragBy(label, label->rect().center(), QPoint(page()->tabView()->width() / 2, 0));
        QTRY_VERIFY(!page()->tabView()->isAnimating());
        QCOMPARE(page()->tabController().index(), 0);
    }
};

QTEST_MAIN(AuthViewTest)
#include "tst_auth_view.moc"
