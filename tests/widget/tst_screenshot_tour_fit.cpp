// Every page at the window's nominal size (800 x 600) and at 1280 x 800, in both themes: each
// paints all of its area (the window under it may be see-through), its main button can be
// reached and stays clear of the fields' messages, and its scroll bars are the thin themed ones.
// The sign-in road's main buttons show whole as its pages open, at both sizes.
#include "core/routes/app_routes.h"
#include "features/auth/forget_password/views/forget_password_view.h"
#include "features/auth/major/views/major_selection_view.h"
#include "features/auth/otp/views/otp_by_google_view.h"
#include "features/auth/sign_in/views/whatsapp_sign_in_view.h"
#include "features/auth/sign_up/views/sign_up_view.h"
#include "features/auth/widgets/otp_steps_form.h"
#include "features/main/views/main_view.h"
#include "features/main/widgets/bottom_navigation_bar.h"
#include "features/main/widgets/bottom_navigation_item.h"
#include "features/profile/bug_report/views/bug_report_view.h"
#include "features/profile/change_password/views/change_password_view.h"
#include "features/profile/change_whatsapp_number/views/change_whatsapp_number_view.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/themes/theme_applier.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/secondary_button.h"
#include "presentation/widgets/tab_strip.h"
#include "presentation/widgets/tab_strip_button.h"
#include "support/account_pages_fixture.h"
#include "support/one_time_code_driving.h"
#include "support/screenshot.h"
#include "support/ui_driving.h"

#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

using namespace velora;
using namespace velora::test;

// The fixture starts one service for the whole run. cleanup closes the window, sets the size back
// to 1280 x 800 and revokes every session, so each data row signs in afresh.
class ScreenshotTourFit : public QObject {
    Q_OBJECT

    AccountPagesFixture fixture;

    Navigator& navigator() const { return fixture.navigator(); }
    // The root every check scans, so pages are judged by what the whole window shows.
    QWidget* window() const { return fixture.harness->window(); }

    // Four rows, every pairing of the two sizes and the two themes, shared by the data functions
    // of the size-and-theme tests.
    static void addRows() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::newRow("800x600 light") << QSize(800, 600) << false;
        QTest::newRow("800x600 dark") << QSize(800, 600) << true;
        QTest::newRow("1280x800 light") << QSize(1280, 800) << false;
        QTest::newRow("1280x800 dark") << QSize(1280, 800) << true;
    }

    // Toggles only when the current theme differs, because the theme is flipped, not set; the poll
    // then confirms the wanted theme in both cases.
    void useTheme(bool dark) {
        ThemeNotifier& theme = fixture.harness->state().read<ThemeNotifier>();
        if (theme.isDarkMode() != dark) {
            QCoro::waitFor(theme.toggleTheme());
        }
        QTRY_COMPARE(theme.isDarkMode(), dark);
    }

    // "" once `button` shows whole in the first view of its page; why not, when it never does.
    QString firstView(QAbstractButton* button) const {
        (void)QTest::qWaitFor([&] { return notInFirstViewReason(window(), button).isEmpty(); },
                              5000);
        // qWaitFor's result is ignored. The reason is computed once more afterwards, so this
        // returns "" when the button showed whole within 5 seconds and otherwise the last reason
        // found.
        return notInFirstViewReason(window(), button);
    }

    // Every scroll bar on screen is the thin one without arrow buttons.
    static QString classicScrollBar(QWidget* root) {
        // findChildren searches the whole tree, so bars inside nested scroll areas are checked
        // too.
        for (QScrollBar* bar : root->findChildren<QScrollBar*>()) {
            // Hidden bars are skipped, so a scroll area that hides its bars when its content fits
            // passes.
            if (!bar->isVisible()) {
                continue;
            }
            // The bar's cross size: its height when horizontal, its width when vertical.
            const int thickness =
                bar->orientation() == Qt::Horizontal ? bar->height() : bar->width();
            // The option is filled from the bar so the style works out the add-line arrow's
            // rectangle as it would for that bar.
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = bar->value();
            option.pageStep = bar->pageStep();
            const QRect arrow = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                             QStyle::SC_ScrollBarAddLine, bar);
            // Fails on a bar thicker than the theme's constant or on an arrow with any area; a
            // style without arrows gives an empty rectangle of area 0. A vertical bar with a 16 x
            // 16 arrow fails here whatever its width.
            if (thickness > ThemeApplier::kScrollBarThickness ||
                arrow.width() * arrow.height() > 0) {
                // The parent's object name points to where the bar sits; it is empty when the bar
                // has no parent.
                return QStringLiteral("a %1-pixel scroll bar with arrows in %2")
                    .arg(thickness)
                    .arg(bar->parentWidget() ? bar->parentWidget()->objectName() : QString());
            }
        }
        // An empty string means every visible bar passed.
        return {};
    }

    // The page on screen is painted everywhere and, when it has one, its main button can be
    // pressed; then pressed with the fields as they are, the messages that appear leave it
    // reachable and uncovered.
    void checkPage(const QString& name, QAbstractButton* mainButton = nullptr,
                   bool pressWithEmptyFields = false) {
        // Polled because the page may still be painting in; unpaintedArea is called again only to
        // build the failure message.
        QTRY_VERIFY2(unpaintedArea(window()).pixels == 0,
                     qPrintable(name + ": " + unpaintedArea(window()).describe()));
        // Scroll bars are checked once, after the window is fully painted.
        const QString scrollBar = classicScrollBar(window());
        QVERIFY2(scrollBar.isEmpty(), qPrintable(name + ": " + scrollBar));
        // Pages without a main button stop after the paint and scroll-bar checks.
        if (!mainButton) {
            return;
        }
        // The button must be reachable first, before anything is pressed.
        QTRY_VERIFY2(unreachableReason(window(), mainButton).isEmpty(),
                     qPrintable(name + ": " + unreachableReason(window(), mainButton)));
        // Pressing with the fields as they are brings up the validation messages, which can push
        // the layout; the button must still be reachable afterwards.
        if (pressWithEmptyFields) {
            press(mainButton);
            QTRY_VERIFY2(unreachableReason(window(), mainButton).isEmpty(),
                         qPrintable(name + " with its messages: " +
                                    unreachableReason(window(), mainButton)));
        }
    }

private Q_SLOTS:
    // One service for the whole test case rather than one per row; cleanup revokes sessions
    // between rows instead.
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    // The size goes back to 1280 x 800 and every session is revoked, so nothing from one row
    // carries into the next.
    void cleanup() {
        fixture.close();
        fixture.windowSize = QSize(1280, 800);
        fixture.service->revokeAllSessions();
    }

    void signInRoad_data() { addRows(); }
    // Walks sign-in, the sign-up tab, back to sign-in, the WhatsApp form, back to email, and the
    // forgotten-password form, checking each page on the way.
    void signInRoad() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        fixture.windowSize = size;
        QVERIFY(fixture.openSignInPage());
        // Confirms the window really took the row's size, so the fit checks measure the size the
        // row names.
        QCOMPARE(window()->size(), size);
        useTheme(dark);

        EmailSignInView* email = fixture.emailForm();
        QVERIFY(email);
        // The sign-in page is not pressed with empty fields, unlike the pages after it.
        checkPage("sign-in", email->signInButton());

        // Tab 1 is sign-up. The lambda looks the page up again on every poll, and the wait also
        // needs the tab slide to have stopped, so the checks see the final layout.
        press(fixture.authView()->tabStrip()->tab(1));
        const auto signUpTab = [this] {
            return qobject_cast<SignUpView*>(fixture.authView()->tabView()->page(1));
        };
        QTRY_VERIFY(signUpTab() && signUpTab()->isVisible() &&
                    !fixture.authView()->tabView()->isAnimating());
        SignUpView* signUp = signUpTab();
        checkPage("sign-up", signUp->signUpButton(), true);

        press(fixture.authView()->tabStrip()->tab(0));
        QTRY_VERIFY(fixture.emailForm() && fixture.emailForm()->isVisible() &&
                    !fixture.authView()->tabView()->isAnimating());
        // The WhatsApp form replaces the email form inside the sign-in tab; currentView is polled
        // until it is the WhatsApp view.
        press(fixture.emailForm()->whatsAppButton());
        SignInView* tab = fixture.signInTab();
        QTRY_VERIFY(qobject_cast<WhatsAppSignInView*>(tab->currentView()));
        auto* whatsApp = qobject_cast<WhatsAppSignInView*>(tab->currentView());
        checkPage("WhatsApp sign-in", whatsApp->steps()->numberButton(), true);
        // Back to the email form, because the forgotten-password button is reached from there.
        press(whatsApp->switchToEmailButton());

        QTRY_VERIFY(fixture.emailForm() && fixture.emailForm()->isVisible());
        press(fixture.emailForm()->forgotPasswordButton());
        QTRY_VERIFY(qobject_cast<ForgetPasswordView*>(tab->currentView()));
        auto* forgotten = qobject_cast<ForgetPasswordView*>(tab->currentView());
        checkPage("forgotten password", forgotten->steps()->numberButton(), true);
    }

    // The steps after a sign-in: the verification code page and the major page.
    void signInSteps_data() { addRows(); }
    // Signs in first as an unverified user and then as one without a major, so the auth view's
    // body becomes each of the two step pages in turn.
    void signInSteps() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        fixture.windowSize = size;
        QVERIFY(fixture.openSignInPage());
        useTheme(dark);
        AuthProvider& auth = fixture.harness->auth();

        // The result is not checked; the wait for the verification page is what confirms the
        // sign-in.
        awaitTask(auth.signInWithEmail(SignInFixture::kUnverifiedUser, SignInFixture::kPassword));
        QTRY_VERIFY(qobject_cast<OtpByGoogleView*>(fixture.authView()->body()));
        auto* verification = qobject_cast<OtpByGoogleView*>(fixture.authView()->body());
        checkPage("verification", verification->steps()->numberButton(), true);
        // Signs out before the second user, so the sign-in page can be opened again.
        awaitTask(auth.logoutGoogle(nullptr, true));

        // useTheme runs again after reopening and does nothing when the theme already matches.
        QVERIFY(fixture.openSignInPage());
        useTheme(dark);
        QVERIFY(awaitTask(fixture.harness->auth().signInWithEmail(SignInFixture::kUserWithoutMajor,
                                                                  SignInFixture::kPassword)));
        QTRY_VERIFY(qobject_cast<MajorSelectionView*>(fixture.authView()->body()));
        auto* major = qobject_cast<MajorSelectionView*>(fixture.authView()->body());
        checkPage("major", major->saveButton(), true);
    }

    // Each main button of the sign-in road whole in the first view of its page, nothing scrolled.
    void mainButtonsInTheFirstView_data() {
        // No theme column; each size row types its own phone number in the verification step.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("number");
        QTest::newRow("800x600") << QSize(800, 600) << QStringLiteral("81290000601");
        QTest::newRow("1280x800") << QSize(1280, 800) << QStringLiteral("81290000801");
    }
    // Nothing is scrolled or pressed before each check. The sign-in, sign-up, verification number,
    // verification code and major save buttons must each show whole in their page's first view.
    void mainButtonsInTheFirstView() {
        QFETCH(QSize, size);
        QFETCH(QString, number);
        fixture.windowSize = size;
        QString reason;

        QVERIFY(fixture.openSignInPage());
        reason = firstView(fixture.emailForm()->signInButton());
        QVERIFY2(reason.isEmpty(), qPrintable("sign-in: " + reason));

        // The sign-in page is reopened before each page, so each first view starts from a freshly
        // opened page.
        QVERIFY(fixture.openSignInPage());
        press(fixture.authView()->tabStrip()->tab(1));
        const auto signUp = [this] {
            return qobject_cast<SignUpView*>(fixture.authView()->tabView()->page(1));
        };
        QTRY_VERIFY(signUp() && !fixture.authView()->tabView()->isAnimating());
        reason = firstView(signUp()->signUpButton());
        QVERIFY2(reason.isEmpty(), qPrintable("sign-up: " + reason));

        QVERIFY(fixture.openSignInPage());
        AuthProvider& auth = fixture.harness->auth();
        awaitTask(auth.signInWithEmail(SignInFixture::kUnverifiedUser, SignInFixture::kPassword));
        QTRY_VERIFY(qobject_cast<OtpByGoogleView*>(fixture.authView()->body()));
        OtpStepsForm* steps = qobject_cast<OtpByGoogleView*>(fixture.authView()->body())->steps();
        reason = firstView(steps->numberButton());
        QVERIFY2(reason.isEmpty(), qPrintable("verification, number step: " + reason));
        // The driver types the row's number and presses the number button. Once otpSent turns
        // true, the code button must read "Verifikasi", so the button measured next is the code
        // step's.
        const OneTimeCodeDriver driver{steps};
        driver.typeNumber(number);
        driver.pressNumberButton();
        QTRY_VERIFY(steps->otpSent());
        QCOMPARE(steps->codeButton()->text(), QStringLiteral("Verifikasi"));
        reason = firstView(steps->codeButton());
        QVERIFY2(reason.isEmpty(), qPrintable("verification, code step: " + reason));
        awaitTask(auth.logoutGoogle(nullptr, true));

        QVERIFY(fixture.openSignInPage());
        QVERIFY(awaitTask(fixture.harness->auth().signInWithEmail(SignInFixture::kUserWithoutMajor,
                                                                  SignInFixture::kPassword)));
        QTRY_VERIFY(qobject_cast<MajorSelectionView*>(fixture.authView()->body()));
        reason =
            firstView(qobject_cast<MajorSelectionView*>(fixture.authView()->body())->saveButton());
        QVERIFY2(reason.isEmpty(), qPrintable("major: " + reason));
    }

    void signedInPages_data() { addRows(); }
    // Checks the four bottom tabs, then pages pushed by route with their arguments, then three
    // pages that have a main button.
    void signedInPages() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        fixture.windowSize = size;
        QVERIFY(fixture.signIn());
        useTheme(dark);

        auto* shell = qobject_cast<MainView*>(navigator().topPage());
        QVERIFY(shell);
        // Indices 0 to 3 of the bottom bar; each press is followed by a poll until the shell
        // reports that index.
        for (int tab = 0; tab < 4; ++tab) {
            press(shell->bottomBar()->item(tab));
            QTRY_COMPARE(shell->selectedIndex(), tab);
            checkPage(QStringLiteral("tab %1").arg(tab));
        }

        BookProvider& books = fixture.harness->state().read<BookProvider>();
        // Books and contributors must have loaded, because the book table and contributor details
        // routes take the first of each as their argument, and first() needs a non-empty list.
        QTRY_VERIFY_WITH_TIMEOUT(!books.isLoading() && !books.books().isEmpty(), 10000);
        ContributorProvider& contributors = fixture.harness->state().read<ContributorProvider>();
        QTRY_VERIFY_WITH_TIMEOUT(!contributors.contributors().isEmpty(), 10000);

        // Each route paired with the argument pushNamed passes; an empty std::any for routes that
        // take none.
        const QList<std::pair<QString, std::any>> plainPages = {
            {AppRoutes::book, {}},
            {AppRoutes::bookCategory, {}},
            {AppRoutes::bookCategorySearch, {}},
            {AppRoutes::bookTable, books.books().first()},
            {AppRoutes::exam, {}},
            {AppRoutes::notification, {}},
            {AppRoutes::search, {}},
            {AppRoutes::contributorAll, {}},
            {AppRoutes::contributorSearch, {}},
            {AppRoutes::contributorDetails, contributors.contributors().first()},
            {AppRoutes::profilePrivacy, {}},
            {AppRoutes::profileTerm, {}},
            {AppRoutes::profileEdit, fixture.user()},
        };
        // Each page is pushed, checked without a main button, and popped, so the next push starts
        // from the shell.
        for (const auto& [route, argument] : plainPages) {
            navigator().pushNamed(route, argument);
            QTRY_VERIFY(navigator().topPage() && navigator().topPage()->isVisible());
            checkPage(route);
            navigator().pop();
        }

        // The bug report and WhatsApp number pages are checked with their send buttons, without
        // pressing them.
        auto* report = fixture.openWithUser<BugReportView>(AppRoutes::profileBugReport);
        QVERIFY(report);
        checkPage("bug report", report->sendButton());
        navigator().pop();

        auto* number = fixture.openWithUser<ChangeWhatsappNumberView>(AppRoutes::profileChangeNoWA);
        QVERIFY(number);
        checkPage("WhatsApp number change", number->sendButton());
        navigator().pop();

        // Pushed with the user. The wait for loading to end comes before the check, so the save
        // button is measured in the final layout and then pressed with empty fields.
        navigator().pushNamed(AppRoutes::profileChangePass, fixture.user());
        auto* password = qobject_cast<ChangePasswordView*>(navigator().topPage());
        QVERIFY(password);
        QTRY_VERIFY(!password->isLoading());
        checkPage("password change", password->saveButton(), true);
        navigator().pop();
    }

    // The checks above cannot pass on a page that leaves a hole: a window whose child leaves
    // part of it unpainted, or paints it see-through, is found out.
    void theUnpaintedCheckFindsHoles_data() {
        // Alpha 0 adds no bar at all; alpha 200 adds a blue bar that still lets the window show
        // through.
        QTest::addColumn<int>("alpha");
        QTest::newRow("nothing painted over the right half") << 0;
        QTest::newRow("a see-through bar over the right half") << 200;
    }
    // A 200 x 100 window whose left half is an opaque white child; its right half holds nothing or
    // a see-through bar. Both rows must count exactly that 100 x 100 half, 10000 pixels, as
    // unpainted.
    void theUnpaintedCheckFindsHoles() {
        QFETCH(int, alpha);
        QWidget window;
        window.resize(200, 100);
        auto* painted = new QWidget(&window);
        painted->setGeometry(0, 0, 100, 100);
        painted->setAutoFillBackground(true);
        QPalette opaque = painted->palette();
        opaque.setColor(QPalette::Window, Qt::white);
        painted->setPalette(opaque);
        if (alpha > 0) {
            auto* bar = new QWidget(&window);
            bar->setGeometry(100, 0, 100, 100);
            bar->setAutoFillBackground(true);
            QPalette seeThrough = bar->palette();
            seeThrough.setColor(QPalette::Window, QColor(0, 0, 255, alpha));
            bar->setPalette(seeThrough);
        }
        const UnpaintedArea area = unpaintedArea(&window);
        QCOMPARE(area.pixels, 100 * 100);
        QCOMPARE(area.bounds, QRect(100, 0, 100, 100));

        // An opaque cover over the right half must bring the count to 0, so the check does not
        // simply fail every window.
        auto* cover = new QWidget(&window);
        cover->setGeometry(100, 0, 100, 100);
        cover->setAutoFillBackground(true);
        cover->setPalette(opaque);
        QCOMPARE(unpaintedArea(&window).pixels, 0);
    }
};

QTEST_MAIN(ScreenshotTourFit)
#include "tst_screenshot_tour_fit.moc"
