// Every form, page and control driven without a mouse: Enter submits, Escape goes back or
// closes, focus from the keyboard shows a ring, and the accessibility layer's press acts as a
// click.
#include "app.h"
#include "core/routes/app_routes.h"
#include "core/service_context.h"
#include "core/storage/preferences.h"
#include "features/auth/forget_password/views/forget_password_view.h"
#include "features/auth/otp/views/otp_by_google_view.h"
#include "features/auth/sign_in/views/whatsapp_sign_in_view.h"
#include "features/auth/sign_up/views/sign_up_view.h"
#include "features/auth/widgets/otp_steps_form.h"
#include "features/auth/widgets/phone_number_field.h"
#include "features/contributor/views/contributor_details_view.h"
#include "features/contributor/views/contributor_search_view.h"
#include "features/contributor/views/contributor_see_all_veiw.h"
#include "features/exam/cbt/views/cbt_question_view.h"
#include "features/exam/cbt/views/cbt_view.h"
#include "features/exam/widgets/doubt_toggle.h"
#include "features/main/views/main_view.h"
#include "features/main/widgets/bottom_navigation_bar.h"
#include "features/main/widgets/bottom_navigation_item.h"
#include "features/notification/views/notification_view.h"
#include "features/notification/widgets/notification_card.h"
#include "features/profile/bug_report/views/bug_report_view.h"
#include "features/profile/bug_report/widgets/report_text_area.h"
#include "features/profile/change_password/views/change_password_view.h"
#include "features/profile/change_whatsapp_number/views/change_whatsapp_number_view.h"
#include "features/profile/change_whatsapp_number/views/otp_verification_view.h"
#include "features/profile/profile_tab/views/profile_view.h"
#include "features/profile/profile_tab/widgets/setting_button.h"
#include "features/profile/profile_tab/widgets/switch_button.h"
#include "features/profile/profile_tab/widgets/toggle_switch.h"
#include "features/search/views/search_view.h"
#include "features/search/widgets/filter_chip.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/providers/search_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/exam_start_dialog.h"
#include "presentation/widgets/focus_ring.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/search_field.h"
#include "presentation/widgets/secondary_button.h"
#include "presentation/widgets/tab_controller.h"
#include "presentation/widgets/tab_strip.h"
#include "presentation/widgets/tab_strip_button.h"
#include "sessions/session_store.h"
#include "support/account_pages_fixture.h"
#include "support/settled.h"
#include "support/tab_cycle.h"
#include "support/ui_driving.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Drives the app's signed-out and signed-in pages with keys and accessibility actions alone, and
// checks what each one produces. One AccountPagesFixture serves every test. initTestCase starts
// its service once, and cleanup closes it and revokes sessions after each row, so each row opens
// its pages again from the sign-in page or a fresh sign-in. Small helpers find the current sign-in
// view, press Enter in a field, fire an accessibility action, open a shell tab, and wait for the
// first exam or book. openForTabWalk and openOnShell turn a Tab-walk row name into the steps that
// bring that page or dialog on screen. Most checks poll with QTRY or qWaitFor, because the
// navigator and providers settle asynchronously.
class KeyboardAccessTest : public QObject {
    Q_OBJECT

    AccountPagesFixture fixture;

    Navigator& navigator() const { return fixture.navigator(); }
    SnackBarHost& snackBars() const { return fixture.snackBars(); }

    SignInView* signInTab() const { return fixture.signInTab(); }
    // Null when there is no sign-in tab or when its current view is not a T. Callers can therefore
    // poll it inside qWaitFor until the wanted view replaces the e-mail form.
    template <typename T> T* currentSignInView() const {
        SignInView* tab = signInTab();
        return tab ? qobject_cast<T*>(tab->currentView()) : nullptr;
    }
    // The sign-up form is page 1 of the auth page's tab view. Null while the auth page or its tab
    // view is absent, or when that page is not a SignUpView, so it can be polled until the tab
    // switch lands.
    SignUpView* signUpTab() const {
        AuthView* page = fixture.authView();
        return page && page->tabView() ? qobject_cast<SignUpView*>(page->tabView()->page(1))
                                       : nullptr;
    }

    // Focus is set first with OtherFocusReason so the key event lands in the field. The modifiers
    // let a row send Ctrl+Enter, as the bug-report row does.
    static void enterIn(QWidget* field, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_Return, modifiers);
    }

    // The access object's press (or toggle) of `widget`, as assistive technology sends it.
    static bool accessiblePress(QWidget* widget, const QString& action) {
        // Returns false, with nothing done, when the widget has no accessible interface, no action
        // interface, or does not list the action. Callers wrap it in QVERIFY, so a control that
        // lacks the action fails its row.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
        if (!access || !access->actionInterface() ||
            !access->actionInterface()->actionNames().contains(action)) {
            return false;
        }
        access->actionInterface()->doAction(action);
        return true;
    }

    // The tab of the shell at `index` (0 home, 1 activity, 2 contributors, 3 profile), shown.
    QWidget* openTab(int index) {
        // Null when the top page is not the tab shell, for example before sign-in has finished.
        auto* shell = qobject_cast<MainView*>(navigator().topPage());
        if (!shell) {
            return nullptr;
        }
        // Pressing the bottom bar's item switches tabs through the shell's own handling, as a
        // user's press would.
        press(shell->bottomBar()->item(index));
        // Waits up to ten seconds and ends as soon as the shell reports any current page. It
        // returns that page, or null on time-out.
        return QTest::qWaitFor([shell] { return shell->currentPage() != nullptr; }, 10000)
                   ? shell->currentPage()
                   : nullptr;
    }

    // Waits up to ten seconds for a loaded, non-empty list and discards the wait's result. If the
    // wait times out, value(0) yields a default-constructed ExamModel instead of failing here.
    ExamModel firstExam() const {
        ExamProvider& exams = fixture.harness->state().read<ExamProvider>();
        static_cast<void>(QTest::qWaitFor(
            [&exams] { return !exams.exams().isEmpty() && !exams.isLoading(); }, 10000));
        return exams.exams().value(0);
    }

    // Same wait as firstExam, over the book provider; on time-out value(0) gives a default
    // BookModel.
    BookModel firstBook() const {
        BookProvider& books = fixture.harness->state().read<BookProvider>();
        static_cast<void>(QTest::qWaitFor(
            [&books] { return !books.books().isEmpty() && !books.isLoading(); }, 10000));
        return books.books().value(0);
    }

    // Opens the page (or dialog) of a row of the Tab walk; false when it did not show.
    bool openForTabWalk(const QString& page) {
        // Rows reached from the sign-in page without signing in. Every other row signs in first
        // and goes through openOnShell.
        const QStringList signedOut{"sign-in",
                                    "sign-up",
                                    "WhatsApp number",
                                    "WhatsApp code",
                                    "forgotten password",
                                    "device list dialog",
                                    "verification",
                                    "date picker"};
        if (signedOut.contains(page)) {
            if (!fixture.openSignInPage()) {
                return false;
            }
            // The e-mail form holds the buttons that lead to the WhatsApp and forgotten-password
            // views.
            EmailSignInView* email = fixture.emailForm();
            // Sign-up and the date picker both start on the sign-up tab, index 1 of the auth
            // page's tab strip.
            if (page == "sign-up" || page == "date picker") {
                press(fixture.authView()->tabStrip()->tab(1));
                if (!QTest::qWaitFor([this] { return signUpTab() && signUpTab()->isVisible(); })) {
                    return false;
                }
                if (page == "date picker") {
                    // Pressing the date-of-birth line edit must bring up the picker as a dialog
                    // entry on the navigator.
                    press(signUpTab()->dateOfBirthField()->lineEdit());
                    return QTest::qWaitFor(
                        [this] { return navigator().topKind() == RouteKind::Dialog; });
                }
            } else if (page == "WhatsApp number" || page == "WhatsApp code") {
                press(email->whatsAppButton());
                if (!QTest::qWaitFor([this] { return currentSignInView<WhatsAppSignInView>(); })) {
                    return false;
                }
                if (page == "WhatsApp code") {
                    OtpStepsForm* steps = currentSignInView<WhatsAppSignInView>()->steps();
                    // The code step appears only after a number is typed and submitted with Enter.
                    // The row then waits for the code field to become visible.
                    typeInto(steps->numberField()->lineEdit(), "81234567890");
                    enterIn(steps->numberField()->lineEdit());
                    return QTest::qWaitFor([steps] { return steps->codeField()->isVisible(); });
                }
            } else if (page == "forgotten password") {
                press(email->forgotPasswordButton());
                return QTest::qWaitFor([this] { return currentSignInView<ForgetPasswordView>(); });
            } else if (page == "device list dialog") {
                // Two more sessions are opened for user "1" before signing in, so that the sign-in
                // meets existing devices. The row then waits up to ten seconds for a dialog on
                // top.
                fixture.service->context().sessions.open("1", {"Laptop", "Windows 11", "10.0.0.2"});
                fixture.service->context().sessions.open("1", {"Tablet", "Android 14", "10.0.0.3"});
                typeInto(email->emailField()->lineEdit(), SignInFixture::kCompleteUser);
                typeInto(email->passwordField()->lineEdit(), SignInFixture::kPassword);
                press(email->signInButton());
                return QTest::qWaitFor(
                    [this] { return navigator().topKind() == RouteKind::Dialog; }, 10000);
            } else if (page == "verification") {
                // Signs up through the auth service directly, with no typing in the form. It
                // returns false when the task fails; otherwise it waits for the auth page's body
                // to become an OtpByGoogleView.
                if (!awaitTask(fixture.harness->auth().signUpWithEmail(
                        "tur@velora.id", "rahasia", "rahasia", "1", "Ani", "", ""))) {
                    return false;
                }
                return QTest::qWaitFor(
                    [this] { return qobject_cast<OtpByGoogleView*>(fixture.authView()->body()); });
            }
            // The sign-in, sign-up and WhatsApp number rows need nothing further once their view
            // shows.
            return true;
        }
        // Signed-in rows: because of &&, a failed sign-in skips openOnShell and returns false.
        return fixture.signIn() && openOnShell(page);
    }

    // Opens a signed-in page (or dialog) of the Tab walk over the tab shell.
    bool openOnShell(const QString& page) {
        if (page == "home") {
            // The tab page pointer converts to the bool result, so null means the tab did not
            // show.
            return openTab(0);
        }
        if (page == "activity") {
            return openTab(1);
        }
        if (page == "contributors") {
            return openTab(2);
        }
        if (page == "profile" || page == "sign-out dialog") {
            // Both rows open the profile tab. The sign-out dialog row then presses the entry found
            // by its visible label and waits for a dialog.
            auto* profile = qobject_cast<ProfileView*>(openTab(3));
            if (!profile || page == "profile") {
                return profile;
            }
            press(profile->entry("Keluar Akun"));
            return QTest::qWaitFor([this] { return navigator().topKind() == RouteKind::Dialog; });
        }
        if (page == "notification detail") {
            // fixture.open gives null when the pushed page is not a NotificationView. The `!list
            // ||` below checks this before cardsShow, which dereferences list, is ever polled.
            auto* list = fixture.open<NotificationView>(AppRoutes::notification);
            // The cards are built behind the spinner: pressed only once they show.
            const auto cardsShow = [list] {
                return !list->cards().isEmpty() && list->cards().first()->isVisible();
            };
            if (!list || !QTest::qWaitFor(cardsShow, 10000)) {
                return false;
            }
            press(list->cards().first());
            // Any change of the top page away from the list counts as opened, whether a page or a
            // dialog came up.
            return QTest::qWaitFor([this, list] { return navigator().topPage() != list; });
        }
        if (page == "exam start dialog") {
            // confirmExamStart is given the current top page and the first loaded exam. The row
            // succeeds once a dialog sits on top.
            confirmExamStart(navigator().topPage(), firstExam());
            return QTest::qWaitFor([this] { return navigator().topKind() == RouteKind::Dialog; });
        }
        if (page == "exam page") {
            // The exam page takes an argument map with the exam under "exam". It counts as shown
            // only once its question view exists, within ten seconds.
            navigator().pushNamed(AppRoutes::examCbt,
                                  AppRoutes::ArgumentMap{{QStringLiteral("exam"), firstExam()}});
            auto* exam = qobject_cast<CbtView*>(navigator().topPage());
            return exam && QTest::qWaitFor([exam] { return exam->questionView(); }, 10000);
        }
        if (page == "reader") {
            const BookModel book = firstBook();
            // The table route is pushed first, which leaves it beneath the reader on the
            // navigator's stack.
            navigator().pushNamed(AppRoutes::bookTable, book);
            navigator().pushNamed(AppRoutes::bookContent, book);
            return QTest::qWaitFor([this] { return navigator().topPage()->isVisible(); });
        }
        if (page == "number code page") {
            // Sending a number from the change-number page must push the OtpVerificationView. The
            // row waits up to ten seconds for it.
            auto* number = fixture.open<ChangeWhatsappNumberView>(AppRoutes::profileChangeNoWA);
            if (!number) {
                return false;
            }
            typeInto(number->numberField()->lineEdit(), "81299990000");
            press(number->sendButton());
            return QTest::qWaitFor(
                [this] { return qobject_cast<OtpVerificationView*>(navigator().topPage()); },
                10000);
        }
        // The rest are routes of their own.
        std::any argument;
        const QString route = page;
        // Chooses the argument by route: the first book for the book table, an argument map with
        // the first category for category detail, the first contributor for contributor details,
        // and the fixture's user for the three profile routes. Any other route is pushed with an
        // empty std::any.
        if (route == AppRoutes::bookTable) {
            argument = firstBook();
        } else if (route == AppRoutes::bookCategoryDetail) {
            BookProvider& books = fixture.harness->state().read<BookProvider>();
            // Waits up to ten seconds for categories and ignores a time-out; value(0) then yields
            // a default category.
            static_cast<void>(
                QTest::qWaitFor([&books] { return !books.bookCategories().isEmpty(); }, 10000));
            argument = AppRoutes::ArgumentMap{
                {QStringLiteral("category"), books.bookCategories().value(0)}};
        } else if (route == AppRoutes::contributorDetails) {
            ContributorProvider& contributors =
                fixture.harness->state().read<ContributorProvider>();
            static_cast<void>(QTest::qWaitFor(
                [&contributors] { return !contributors.contributors().isEmpty(); }, 10000));
            argument = contributors.contributors().value(0);
        } else if (route == AppRoutes::profileEdit || route == AppRoutes::profileChangePass ||
                   route == AppRoutes::profileBugReport) {
            argument = fixture.user();
        }
        navigator().pushNamed(route, argument);
        // Shown means the new top page is visible, within qWaitFor's default five-second limit.
        return QTest::qWaitFor([this] { return navigator().topPage()->isVisible(); });
    }

    // Waits for the loads and pictures of what is on screen, so that every control is there; a
    // page still loading is walked as it is.
    void waitForTheContent() {
        // Works in two stages. First every ProgressSpinner in the window must be hidden, for up to
        // ten seconds; then waitSettled gets up to ten more seconds. Both results are discarded,
        // so a slow page is still walked.
        QWidget* window = fixture.harness->window();
        static_cast<void>(QTest::qWaitFor(
            [window] {
                // findChildren runs again on each poll, so spinners created during the wait are
                // checked too.
                for (const ProgressSpinner* spinner : window->findChildren<ProgressSpinner*>()) {
                    if (spinner->isVisible()) {
                        return false;
                    }
                }
                return true;
            },
            10000));
        static_cast<void>(waitSettled(window, 10000));
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        // Starts the service once for the whole test case. On failure the fixture's error text is
        // the message, and QtTest runs no test function after a failed initTestCase.
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void cleanup() {
        // Runs after every data row. fixture.close() comes first, then revokeAllSessions, so
        // sessions opened by one row, such as the device-list row's two, do not carry into the
        // next.
        fixture.close();
        fixture.service->revokeAllSessions();
    }

    // Each row presses Enter in one field of a form with nothing (or something wrong) typed and
    // sees what only the form's main button does.
    void enterSubmitsTheSignedOutForms_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("e-mail sign-in: Enter in the password") << "email";
        QTest::newRow("sign-up: Enter in the e-mail") << "signUp";
        QTest::newRow("WhatsApp code sign-in: Enter in the number") << "whatsApp";
        QTest::newRow("WhatsApp code sign-in: Enter in the code") << "whatsAppCode";
        QTest::newRow("forgotten password: Enter in the number") << "forgotten";
    }
    void enterSubmitsTheSignedOutForms() {
        QFETCH(QString, form);
        // Every row starts on the sign-in page, whose e-mail form leads to the other signed-out
        // forms.
        QVERIFY(fixture.openSignInPage());
        EmailSignInView* email = fixture.emailForm();
        if (form == "email") {
            typeInto(email->emailField()->lineEdit(), SignInFixture::kCompleteUser);
            typeInto(email->passwordField()->lineEdit(), "salah");
            enterIn(email->passwordField()->lineEdit());
            // The service refused the password: only a sent sign-in says so.
            QTRY_VERIFY(snackBars().isShowing());
            // The refused password must leave the app signed out, even though Enter sent the form.
            QVERIFY(!fixture.harness->auth().isAuthenticated());
        } else if (form == "signUp") {
            press(fixture.authView()->tabStrip()->tab(1));
            QTRY_VERIFY(signUpTab() && signUpTab()->isVisible());
            // The field has no error before Enter, so the error afterwards can only come from the
            // submit's check of the empty address.
            QVERIFY(!signUpTab()->emailField()->hasError());
            enterIn(signUpTab()->emailField()->lineEdit());
            QTRY_VERIFY(signUpTab()->emailField()->hasError());
        } else if (form == "whatsApp" || form == "whatsAppCode") {
            press(email->whatsAppButton());
            QTRY_VERIFY(currentSignInView<WhatsAppSignInView>());
            OtpStepsForm* steps = currentSignInView<WhatsAppSignInView>()->steps();
            if (form == "whatsApp") {
                // Enter with no number typed must flag the number field instead of sending a code.
                enterIn(steps->numberField()->lineEdit());
                QTRY_VERIFY(steps->numberField()->hasError());
            } else {
                typeInto(steps->numberField()->lineEdit(), "81234567890");
                enterIn(steps->numberField()->lineEdit());
                // otpSent is checked first, then the code field's visibility: the code step exists
                // only after the number step went through.
                QTRY_VERIFY(steps->otpSent());
                QTRY_VERIFY(steps->codeField()->isVisible());
                // Two digits make a short code. The expected error is the form's own
                // kShortCodeText, so the wording may change without breaking the row.
                typeInto(steps->codeField()->lineEdit(), "12");
                enterIn(steps->codeField()->lineEdit());
                QTRY_COMPARE(steps->codeField()->errorText(), OtpStepsForm::kShortCodeText);
            }
        } else if (form == "forgotten") {
            press(email->forgotPasswordButton());
            QTRY_VERIFY(currentSignInView<ForgetPasswordView>());
            OtpStepsForm* steps = currentSignInView<ForgetPasswordView>()->steps();
            enterIn(steps->numberField()->lineEdit());
            QTRY_VERIFY(steps->numberField()->hasError());
        } else {
            // An unknown row name fails the row instead of passing silently.
            QFAIL("unknown form");
        }
    }

    void enterSubmitsTheSignedInForms_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("catalogue search: Enter searches what the field holds") << "search";
        QTest::newRow("contributor search: Enter searches what the field holds")
            << "contributorSearch";
        QTest::newRow("bug report: Ctrl+Enter in the report") << "bugReport";
        QTest::newRow("password change: Enter in the new password") << "password";
        QTest::newRow("WhatsApp number change: Enter in the number") << "number";
    }
    void enterSubmitsTheSignedInForms() {
        QFETCH(QString, form);
        QVERIFY(fixture.signIn());
        if (form == "search") {
            SearchProvider& search = fixture.harness->state().read<SearchProvider>();
            // The page starts every visit from an empty query: that shows it has joined.
            search.performSearch("earlier visit");
            auto* page = fixture.open<SearchView>(AppRoutes::search);
            QVERIFY(page);
            QTRY_COMPARE(search.query(), QString());
            // Text that arrived without typing (set by a tool) is searched on Enter.
            page->searchField()->lineEdit()->setText("algoritma");
            // setText alone must not search: the provider's query stays empty until Enter.
            QCOMPARE(search.query(), QString());
            enterIn(page->searchField()->lineEdit());
            // QCOMPARE rather than QTRY: the search must happen within the key event itself.
            QCOMPARE(search.query(), QString("algoritma"));
        } else if (form == "contributorSearch") {
            ContributorProvider& contributors =
                fixture.harness->state().read<ContributorProvider>();
            // Seeds a non-empty contributor query, for the same reset check as the catalogue row.
            contributors.searchContributors("earlier visit");
            auto* page = fixture.open<ContributorSearchView>(AppRoutes::contributorSearch);
            QVERIFY(page);
            QTRY_COMPARE(contributors.searchQuery(), QString());
            // The page offers no accessor for its field, so the first SearchField child is used.
            auto* field = page->findChild<SearchField*>();
            QVERIFY(field);
            field->lineEdit()->setText("zzz-nobody");
            QCOMPARE(contributors.searchQuery(), QString());
            enterIn(field->lineEdit());
            QCOMPARE(contributors.searchQuery(), QString("zzz-nobody"));
        } else if (form == "bugReport") {
            auto* page = fixture.openWithUser<BugReportView>(AppRoutes::profileBugReport);
            QVERIFY(page);
            // Plain Enter is a new line of the report.
            enterIn(page->reportField());
            // No snack bar means the plain Enter did not submit the report.
            QVERIFY(!snackBars().isShowing());
            // Clears the new line typed by the plain Enter, so the Ctrl+Enter submit sees an empty
            // report and answers with kEmptyText.
            page->reportField()->clear();
            enterIn(page->reportField(), Qt::ControlModifier);
            QTRY_COMPARE(snackBars().currentText(), BugReportView::kEmptyText);
        } else if (form == "password") {
            // Pushed directly with the signed-in user as argument. Enter is sent only once
            // isLoading turns false, so the form is in place.
            navigator().pushNamed(AppRoutes::profileChangePass, fixture.user());
            auto* page = qobject_cast<ChangePasswordView*>(navigator().topPage());
            QVERIFY(page);
            QTRY_VERIFY(!page->isLoading());
            QVERIFY(!page->newPasswordField()->hasError());
            enterIn(page->newPasswordField()->lineEdit());
            QTRY_VERIFY(page->newPasswordField()->hasError());
        } else if (form == "number") {
            auto* page =
                fixture.openWithUser<ChangeWhatsappNumberView>(AppRoutes::profileChangeNoWA);
            QVERIFY(page);
            // Enter with an empty number must show the page's kEmptyText in a snack bar.
            enterIn(page->numberField()->lineEdit());
            QTRY_COMPARE(snackBars().currentText(), ChangeWhatsappNumberView::kEmptyText);
        } else {
            QFAIL("unknown form");
        }
    }

    // Escape on a page with a back button goes back; with a drawer or dialog open it closes
    // that first.
    void escapeGoesBack_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("contributor details") << AppRoutes::contributorDetails;
        QTest::newRow("contributor team") << AppRoutes::contributorAll;
        QTest::newRow("contributor search") << AppRoutes::contributorSearch;
        QTest::newRow("catalogue search") << AppRoutes::search;
        QTest::newRow("notifications") << AppRoutes::notification;
        QTest::newRow("privacy policy") << AppRoutes::profilePrivacy;
    }
    void escapeGoesBack() {
        QFETCH(QString, route);
        QVERIFY(fixture.signIn());
        // The route stack before the push; after Escape the stack must equal exactly this list.
        const QStringList before = navigator().routeNames();
        std::any argument;
        // Only contributor details needs an argument, the first loaded contributor. The other
        // routes get an empty std::any.
        if (route == AppRoutes::contributorDetails) {
            ContributorProvider& contributors =
                fixture.harness->state().read<ContributorProvider>();
            QTRY_VERIFY(!contributors.contributors().isEmpty());
            argument = contributors.contributors().first();
        }
        navigator().pushNamed(route, argument);
        QTRY_VERIFY(navigator().topPage() && navigator().topPage()->isVisible());
        // Exactly one route was added, so one Escape must remove one.
        QCOMPARE(navigator().routeNames().size(), before.size() + 1);
        // The Escape goes to the focused widget when there is one, otherwise to the page itself,
        // so pages that focus nothing are covered too.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : navigator().topPage(), Qt::Key_Escape);
        QTRY_COMPARE(navigator().routeNames(), before);
    }

    void escapeClosesADialogBeforeThePage() {
        QVERIFY(fixture.signIn());
        auto* page = fixture.openWithUser<BugReportView>(AppRoutes::profileBugReport);
        QVERIFY(page);
        // An ad-hoc dialog body with a line edit, so that Escape can be sent from a focused child
        // inside the dialog.
        auto* body = new QWidget;
        auto* inside = new QLineEdit(body);
        inside->setAccessibleName("isi");
        bool closed = false;
        // The coroutine lambda is called at once and left running. It suspends on showDialog and
        // sets `closed` only once that task completes, which the test expects after Escape.
        [](Navigator& stack, QWidget* dialog, bool& done) -> QCoro::Task<> {
            co_await stack.showDialog(dialog);
            done = true;
        }(navigator(), body, closed);
        QTRY_COMPARE(navigator().topKind(), RouteKind::Dialog);
        // Escape from inside the dialog must close the dialog alone.
        QTest::keyClick(inside, Qt::Key_Escape);
        QTRY_VERIFY(closed);
        // After the dialog closes, the bug-report page is still on top.
        QCOMPARE(navigator().topPage(), page);
        // A second Escape, now sent to the page, goes back from it.
        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_VERIFY(navigator().topPage() != page);
    }

    // Tab moves the focus and the ring follows it in the theme's primary colour; a click shows
    // no ring.
    void keyboardFocusShowsARing() {
        QVERIFY(fixture.openSignInPage());
        FocusRing* ring = fixture.harness->app().focusRing();
        QVERIFY(ring);
        QLineEdit* emailEdit = fixture.emailForm()->emailField()->lineEdit();
        QLineEdit* passwordEdit = fixture.emailForm()->passwordField()->lineEdit();
        // Both a mouse click and setFocus with MouseFocusReason are used, so the focus is known to
        // come from the mouse.
        QTest::mouseClick(emailEdit, Qt::LeftButton);
        emailEdit->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(emailEdit->hasFocus());
        // A mouse focus must leave the ring hidden and with no target.
        QVERIFY(!ring->target());
        QVERIFY(!ring->isVisible());

        // Tab from the e-mail edit moves the focus on, and the ring must take the new focus widget
        // as its target.
        QTest::keyClick(emailEdit, Qt::Key_Tab);
        QTRY_VERIFY(ring->target() && ring->isVisible());
        QWidget* target = ring->target();
        QCOMPARE(target, QApplication::focusWidget());
        // The target's rectangle in window coordinates must lie inside the ring's rectangle.
        const QRect around(target->mapTo(fixture.harness->window(), QPoint(0, 0)), target->size());
        QVERIFY(ring->ringRect().contains(around));

        // The ring's pixels are drawn in the primary colour, just outside the widget.
        const QImage picture = fixture.harness->window()->grab().toImage();
        // A point halfway through the ring's stroke on its top edge: x at the ring's centre, y
        // kWidth/2 below its top.
        const QPoint onRing(ring->ringRect().center().x(),
                            ring->ringRect().top() + FocusRing::kWidth / 2);
        // Only RGB is compared, so the grabbed pixel's alpha does not matter.
        QCOMPARE(picture.pixelColor(onRing).rgb(), AppTheme::current().primary.rgb());

        // A field draws one focus mark: from the keyboard the ring around its box in place of
        // its own focused border, from a click its own border and no ring.
        CustomInputField* password = fixture.emailForm()->passwordField();
        // The Tab from the e-mail edit landed on the password edit.
        QCOMPARE(target, static_cast<QWidget*>(passwordEdit));
        // The edit's parent is the field's box; the ring surrounds that box, not the bare edit.
        QWidget* box = passwordEdit->parentWidget();
        const QRect boxInWindow(box->mapTo(fixture.harness->window(), QPoint(0, 0)), box->size());
        // The ring sits kGap outside the box and is kWidth wide, so each side moves out by their
        // sum. For example, with out 3, a box at (10,20) of 100×30 gives a ring at (7,17) of
        // 106×36.
        const int out = FocusRing::kGap + FocusRing::kWidth;
        QCOMPARE(ring->ringRect(), boxInWindow.adjusted(-out, -out, out, out));
        QVERIFY(!password->drawsFocusBorder());

        // Clicking back into the e-mail field moves the focus by mouse. The ring must hide, the
        // e-mail field must draw its own border, and the password field none.
        QTest::mouseClick(emailEdit, Qt::LeftButton);
        emailEdit->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!ring->isVisible());
        QVERIFY(fixture.emailForm()->emailField()->drawsFocusBorder());
        QVERIFY(!password->drawsFocusBorder());
    }

    // Assistive technology's press and toggle act as a click on our chips and tabs.
    void accessiblePressOfAChipAppliesTheFilter_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
    }
    void accessiblePressOfAChipAppliesTheFilter() {
        QFETCH(QString, action);
        QVERIFY(fixture.signIn());
        SearchProvider& search = fixture.harness->state().read<SearchProvider>();
        // The filter is set to book before the page opens, so the page's reset to all can be seen.
        search.setFilter(SearchFilter::book);
        auto* page = fixture.open<SearchView>(AppRoutes::search);
        QVERIFY(page);
        // Every visit starts on "Semua": the page has joined the search state.
        QTRY_COMPARE(search.filter(), SearchFilter::all);
        // The exam chip is pressed through accessibility alone, with no mouse or key event.
        FilterChip* chip = page->chip(SearchFilter::exam);
        QVERIFY(accessiblePress(chip, action));
        QTRY_COMPARE(search.filter(), SearchFilter::exam);
        QVERIFY(chip->isChecked());
        // The chips act as a single choice: once exam is checked, the all chip is not.
        QVERIFY(!page->chip(SearchFilter::all)->isChecked());
        // The accessible state must report checked as well as the widget.
        QVERIFY(QAccessible::queryAccessibleInterface(chip)->state().checked);
    }

    void accessiblePressOfATabOpensIt_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
    }
    void accessiblePressOfATabOpensIt() {
        QFETCH(QString, action);
        QVERIFY(fixture.openSignInPage());
        // Tab 1 is the sign-up tab. Its accessible name must be its visible title before it is
        // pressed.
        TabStripButton* signUp = fixture.authView()->tabStrip()->tab(1);
        QCOMPARE(QAccessible::queryAccessibleInterface(signUp)->text(QAccessible::Name),
                 QString("Sign Up"));
        QVERIFY(accessiblePress(signUp, action));
        QTRY_VERIFY(signUpTab() && signUpTab()->isVisible());
        QVERIFY(signUp->isChecked());
    }

    // A dialog or bottom sheet over the page is announced as a dialog, the snack bar as an
    // alert with its message.
    void overlaysAreAnnouncedAsDialogs_data() {
        QTest::addColumn<RouteKind>("kind");
        QTest::newRow("dialog") << RouteKind::Dialog;
        QTest::newRow("bottom sheet") << RouteKind::BottomSheet;
    }
    void overlaysAreAnnouncedAsDialogs() {
        QFETCH(RouteKind, kind);
        QVERIFY(fixture.openSignInPage());
        // A bare widget as the overlay. The navigator places it in a parent, and that parent must
        // carry the Dialog role for both kinds.
        auto* body = new QWidget;
        if (kind == RouteKind::Dialog) {
            // The task is started and not awaited; the test polls topKind instead.
            [](Navigator& stack, QWidget* overlay) -> QCoro::Task<> {
                co_await stack.showDialog(overlay);
            }(navigator(), body);
        } else {
            [](Navigator& stack, QWidget* overlay) -> QCoro::Task<> {
                co_await stack.showBottomSheet(overlay);
            }(navigator(), body);
        }
        QTRY_COMPARE(navigator().topKind(), kind);
        QVERIFY(body->parentWidget());
        QCOMPARE(QAccessible::queryAccessibleInterface(body->parentWidget())->role(),
                 QAccessible::Dialog);
        // Pops the overlay and waits until it has gone.
        navigator().pop();
        QTRY_VERIFY(navigator().topKind() != kind);
    }

    void snackBarIsAnnouncedAsAnAlert() {
        QVERIFY(fixture.openSignInPage());
        snackBars().show(QStringLiteral("Berhasil disimpan"));
        QTRY_VERIFY(snackBars().isShowing());
        // The snack bar is found as a QLabel with object name "snackBar" in the navigator's
        // window.
        auto* bar = fixture.navigator().window()->findChild<QLabel*>(QStringLiteral("snackBar"));
        QVERIFY(bar);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(bar);
        // The role must be AlertMessage, and the description must be the shown text.
        QCOMPARE(access->role(), QAccessible::AlertMessage);
        QCOMPARE(access->text(QAccessible::Description), QStringLiteral("Berhasil disimpan"));
    }

    // Every Tab stop of every page and dialog is a control that shows the focus ring: no window,
    // page or container takes the focus.
    void everyTabStopIsAVisibleControl_data() {
        QTest::addColumn<QString>("page");
        const QStringList pages{
            "sign-in",
            "sign-up",
            "date picker",
            "WhatsApp number",
            "WhatsApp code",
            "forgotten password",
            "device list dialog",
            "verification",
            "home",
            "activity",
            "contributors",
            "profile",
            "sign-out dialog",
            "exam start dialog",
            "exam page",
            "reader",
            "number code page",
            "notification detail",
            AppRoutes::notification,
            AppRoutes::search,
            AppRoutes::book,
            AppRoutes::bookCategory,
            AppRoutes::bookCategorySearch,
            AppRoutes::bookCategoryDetail,
            AppRoutes::bookTable,
            AppRoutes::exam,
            AppRoutes::contributorAll,
            AppRoutes::contributorDetails,
            AppRoutes::contributorSearch,
            AppRoutes::profileEdit,
            AppRoutes::profileTerm,
            AppRoutes::profilePrivacy,
            AppRoutes::profileChangePass,
            AppRoutes::profileBugReport,
            AppRoutes::profileChangeNoWA,
        };
        // Each entry becomes a row named by the entry itself; route constants supply their route
        // names as row names.
        for (const QString& page : pages) {
            QTest::newRow(qPrintable(page)) << page;
        }
    }
    void everyTabStopIsAVisibleControl() {
        QFETCH(QString, page);
        // A page that failed to open fails the row, with the row name as the message.
        QVERIFY2(openForTabWalk(page), qPrintable(page));
        waitForTheContent();
        FocusRing* ring = fixture.harness->app().focusRing();
        QVERIFY(ring);
        // With a dialog or bottom sheet on top, the walk is handed the last navigator entry's
        // widget. For a plain page it gets null.
        const QWidget* dialog =
            navigator().topKind() == RouteKind::Page ? nullptr : navigator().entryWidgets().last();
        int stops = 0;
        // tabCycleProblems returns the problem texts found, empty when there are none, and writes
        // the number of stops into stops.
        const QStringList problems =
            tabCycleProblems(fixture.harness->window(), *ring, dialog, &stops);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // Every page and dialog has something to press.
        QVERIFY(stops >= 1);
        // The way back lands on the same kind of stops: entering a card row from below lands
        // on its last card, which must be scrolled into view too.
        int stopsBack = 0;
        const QStringList problemsBack =
            tabCycleProblems(fixture.harness->window(), *ring, dialog, &stopsBack, Qt::Key_Backtab);
        QVERIFY2(problemsBack.isEmpty(), qPrintable(problemsBack.join('\n')));
        // A stop reachable in one direction only would make the forward and backward counts
        // differ.
        QCOMPARE(stopsBack, stops);
    }

    // Enter presses a dialog's default button; Escape closes it without its action.
    void enterAndEscapeInTheExamStartDialog() {
        // Signs in and shows the dialog over the current page, as the Tab-walk row does.
        QVERIFY(openForTabWalk("exam start dialog"));
        // The dialog is the last navigator entry's widget.
        QWidget* dialog = navigator().entryWidgets().constLast();
        // Escape must close the dialog and leave a page on top that is not the exam.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(navigator().topKind() == RouteKind::Page);
        QVERIFY(!qobject_cast<CbtView*>(navigator().topPage()));

        // Opens the dialog again, over the same page, for the Enter half.
        confirmExamStart(navigator().topPage(), firstExam());
        QTRY_COMPARE(navigator().topKind(), RouteKind::Dialog);
        QTest::keyClick(navigator().entryWidgets().constLast(), Qt::Key_Return);
        // Enter triggers the default button, which must open the CBT exam as a page, not a dialog.
        QTRY_VERIFY(qobject_cast<CbtView*>(navigator().topPage()));
        QCOMPARE(navigator().topKind(), RouteKind::Page);
    }

    // Assistive technology's press and toggle work every check box and switch as a click does:
    // the screen hears of the change, not only the box.
    void accessibleActionsWorkEveryCheckBoxAndSwitch_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("action");
        // Each of the three controls gets a press row and a toggle row, named "control: action".
        // Together with the password eye's single press row, that makes seven rows.
        for (const char* control : {"remember me", "doubt mark", "theme switch"}) {
            for (const QString& action : {QAccessibleActionInterface::pressAction(),
                                          QAccessibleActionInterface::toggleAction()}) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(control, action)))
                    << QString(control) << action;
            }
        }
        // A plain button whose name says what it does next ("Tampilkan kata sandi").
        QTest::newRow("password eye: Press")
            << QString("password eye") << QAccessibleActionInterface::pressAction();
    }
    void accessibleActionsWorkEveryCheckBoxAndSwitch() {
        QFETCH(QString, control);
        QFETCH(QString, action);
        if (control == "remember me") {
            QVERIFY(fixture.openSignInPage());
            EmailSignInView* form = fixture.emailForm();
            // The box starts unchecked. The accessible action alone must check it, and the
            // accessible state must follow.
            QCheckBox* box = form->rememberMeBox();
            QCOMPARE(QAccessible::queryAccessibleInterface(box)->role(), QAccessible::CheckBox);
            QVERIFY(!box->isChecked());
            QVERIFY(accessiblePress(box, action));
            QTRY_VERIFY(box->isChecked());
            QVERIFY(QAccessible::queryAccessibleInterface(box)->state().checked);
            // The form took the choice: a sign-in remembers the address.
            typeInto(form->emailField()->lineEdit(), SignInFixture::kCompleteUser);
            // A wrong password still sends the sign-in; the snack bar shows that it was sent.
            typeInto(form->passwordField()->lineEdit(), "salah");
            press(form->signInButton());
            QTRY_VERIFY(snackBars().isShowing());
            // The e-mail saved in Preferences under kSavedEmailKey must equal the typed address.
            QCOMPARE(Preferences::instance().getString(EmailSignInView::kSavedEmailKey),
                     std::optional<QString>(SignInFixture::kCompleteUser));
        } else if (control == "doubt mark") {
            QVERIFY(fixture.signIn());
            QVERIFY(openOnShell("exam page"));
            auto* exam = qobject_cast<CbtView*>(navigator().topPage());
            ExamProvider& exams = fixture.harness->state().read<ExamProvider>();
            QTRY_VERIFY(!exams.questions().isEmpty());
            // The id of the question on screen: the question view's index into the provider's
            // question list.
            const QString question =
                exams.questions().value(exam->questionView()->questionIndex()).examQuestionId;
            // The question must not be marked doubtful before the press, or the later check would
            // prove nothing.
            QVERIFY(!exams.isDoubtful(question));
            QCheckBox* box = exam->questionView()->doubtToggle()->checkBox();
            QVERIFY(accessiblePress(box, action));
            QTRY_VERIFY(exams.isDoubtful(question));
            QVERIFY(box->isChecked());
        } else if (control == "theme switch") {
            QVERIFY(fixture.signIn());
            auto* profile = qobject_cast<ProfileView*>(openTab(3));
            QVERIFY(profile);
            ThemeNotifier& theme = fixture.harness->state().read<ThemeNotifier>();
            // The mode before the press; the switch must flip it.
            const bool dark = theme.isDarkMode();
            QVERIFY(accessiblePress(profile->themeSwitch()->toggle(), action));
            QTRY_COMPARE(theme.isDarkMode(), !dark);
            // A second toggle restores the mode the row found, for the rows after it.
            awaitTask(theme.toggleTheme());
        } else if (control == "password eye") {
            QVERIFY(fixture.openSignInPage());
            CustomInputField* field = fixture.emailForm()->passwordField();
            // The password starts hidden; pressing the eye button must reveal it.
            QVERIFY(field->isTextHidden());
            QVERIFY(accessiblePress(field->visibilityToggle(), action));
            QTRY_VERIFY(!field->isTextHidden());
        } else {
            QFAIL("unknown control");
        }
    }

    // Every text field of the forms is announced with its label.
    void everyFieldCarriesItsLabel() {
        QVERIFY(fixture.openSignInPage());
        press(fixture.authView()->tabStrip()->tab(1));
        QTRY_VERIFY(signUpTab() && signUpTab()->isVisible());
        int fields = 0;
        // Searches the e-mail sign-in form and the sign-up form. Every line edit and plain text
        // edit under them must have a non-blank accessible name.
        for (QWidget* form :
             {static_cast<QWidget*>(fixture.emailForm()), static_cast<QWidget*>(signUpTab())}) {
            QVERIFY(form);
            for (QWidget* field : form->findChildren<QWidget*>()) {
                if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QPlainTextEdit*>(field)) {
                    continue;
                }
                ++fields;
                const QString name =
                    QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
                // The field's object name identifies it in the failure message.
                QVERIFY2(!name.trimmed().isEmpty(), qPrintable(field->objectName()));
            }
        }
        // At least seven such fields across both forms, so a search that found nothing cannot
        // pass.
        QVERIFY(fields >= 7);
        // The sign-up e-mail's accessible name must be exactly its visible label, not just
        // non-empty.
        QCOMPARE(QAccessible::queryAccessibleInterface(signUpTab()->emailField()->lineEdit())
                     ->text(QAccessible::Name),
                 signUpTab()->emailField()->label());
    }
};

// QTEST_MAIN supplies main, which creates the application object and runs every private slot as a
// test.
QTEST_MAIN(KeyboardAccessTest)
#include "tst_keyboard_access.moc"
