// Every form, page and control driven without a mouse: Enter submits, Escape goes back or
// closes, focus from the keyboard shows a ring, and the accessibility layer's press acts as a
// click.
#include "app.h"
#include "core/routes/app_routes.h"
#include "features/auth/forget_password/views/forget_password_view.h"
#include "features/auth/sign_in/views/whatsapp_sign_in_view.h"
#include "features/auth/sign_up/views/sign_up_view.h"
#include "features/auth/widgets/otp_steps_form.h"
#include "features/auth/widgets/phone_number_field.h"
#include "features/contributor/views/contributor_details_view.h"
#include "features/contributor/views/contributor_search_view.h"
#include "features/contributor/views/contributor_see_all_veiw.h"
#include "features/profile/bug_report/views/bug_report_view.h"
#include "features/profile/bug_report/widgets/report_text_area.h"
#include "features/profile/change_password/views/change_password_view.h"
#include "features/profile/change_whatsapp_number/views/change_whatsapp_number_view.h"
#include "features/search/views/search_view.h"
#include "features/search/widgets/filter_chip.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/providers/search_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/focus_ring.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/search_field.h"
#include "presentation/widgets/secondary_button.h"
#include "presentation/widgets/tab_controller.h"
#include "presentation/widgets/tab_strip.h"
#include "presentation/widgets/tab_strip_button.h"
#include "support/account_pages_fixture.h"
#include "support/ui_driving.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace velora;
using namespace velora::test;

class KeyboardAccessTest : public QObject {
    Q_OBJECT

    AccountPagesFixture fixture;

    Navigator& navigator() const { return fixture.navigator(); }
    SnackBarHost& snackBars() const { return fixture.snackBars(); }

    SignInView* signInTab() const { return fixture.signInTab(); }
    template <typename T> T* currentSignInView() const {
        SignInView* tab = signInTab();
        return tab ? qobject_cast<T*>(tab->currentView()) : nullptr;
    }
    SignUpView* signUpTab() const {
        AuthView* page = fixture.authView();
        return page && page->tabView() ? qobject_cast<SignUpView*>(page->tabView()->page(1))
                                       : nullptr;
    }

    static void enterIn(QWidget* field, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_Return, modifiers);
    }

    // The access object's press (or toggle) of `widget`, as assistive technology sends it.
    static bool accessiblePress(QWidget* widget, const QString& action) {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
        if (!access || !access->actionInterface() ||
            !access->actionInterface()->actionNames().contains(action)) {
            return false;
        }
        access->actionInterface()->doAction(action);
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void cleanup() {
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
        QVERIFY(fixture.openSignInPage());
        EmailSignInView* email = fixture.emailForm();
        if (form == "email") {
            typeInto(email->emailField()->lineEdit(), SignInFixture::kCompleteUser);
            typeInto(email->passwordField()->lineEdit(), "salah");
            enterIn(email->passwordField()->lineEdit());
            // The service refused the password: only a sent sign-in says so.
            QTRY_VERIFY(snackBars().isShowing());
            QVERIFY(!fixture.harness->auth().isAuthenticated());
        } else if (form == "signUp") {
            press(fixture.authView()->tabStrip()->tab(1));
            QTRY_VERIFY(signUpTab() && signUpTab()->isVisible());
            QVERIFY(!signUpTab()->emailField()->hasError());
            enterIn(signUpTab()->emailField()->lineEdit());
            QTRY_VERIFY(signUpTab()->emailField()->hasError());
        } else if (form == "whatsApp" || form == "whatsAppCode") {
            press(email->whatsAppButton());
            QTRY_VERIFY(currentSignInView<WhatsAppSignInView>());
            OtpStepsForm* steps = currentSignInView<WhatsAppSignInView>()->steps();
            if (form == "whatsApp") {
                enterIn(steps->numberField()->lineEdit());
                QTRY_VERIFY(steps->numberField()->hasError());
            } else {
                typeInto(steps->numberField()->lineEdit(), "81234567890");
                enterIn(steps->numberField()->lineEdit());
                QTRY_VERIFY(steps->otpSent());
                QTRY_VERIFY(steps->codeField()->isVisible());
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
            QCOMPARE(search.query(), QString());
            enterIn(page->searchField()->lineEdit());
            QCOMPARE(search.query(), QString("algoritma"));
        } else if (form == "contributorSearch") {
            ContributorProvider& contributors =
                fixture.harness->state().read<ContributorProvider>();
            contributors.searchContributors("earlier visit");
            auto* page = fixture.open<ContributorSearchView>(AppRoutes::contributorSearch);
            QVERIFY(page);
            QTRY_COMPARE(contributors.searchQuery(), QString());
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
            QVERIFY(!snackBars().isShowing());
            page->reportField()->clear();
            enterIn(page->reportField(), Qt::ControlModifier);
            QTRY_COMPARE(snackBars().currentText(), BugReportView::kEmptyText);
        } else if (form == "password") {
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
        const QStringList before = navigator().routeNames();
        std::any argument;
        if (route == AppRoutes::contributorDetails) {
            ContributorProvider& contributors =
                fixture.harness->state().read<ContributorProvider>();
            QTRY_VERIFY(!contributors.contributors().isEmpty());
            argument = contributors.contributors().first();
        }
        navigator().pushNamed(route, argument);
        QTRY_VERIFY(navigator().topPage() && navigator().topPage()->isVisible());
        QCOMPARE(navigator().routeNames().size(), before.size() + 1);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : navigator().topPage(), Qt::Key_Escape);
        QTRY_COMPARE(navigator().routeNames(), before);
    }

    void escapeClosesADialogBeforeThePage() {
        QVERIFY(fixture.signIn());
        auto* page = fixture.openWithUser<BugReportView>(AppRoutes::profileBugReport);
        QVERIFY(page);
        auto* body = new QWidget;
        auto* inside = new QLineEdit(body);
        inside->setAccessibleName("isi");
        bool closed = false;
        [](Navigator& stack, QWidget* dialog, bool& done) -> QCoro::Task<> {
            co_await stack.showDialog(dialog);
            done = true;
        }(navigator(), body, closed);
        QTRY_COMPARE(navigator().topKind(), RouteKind::Dialog);
        QTest::keyClick(inside, Qt::Key_Escape);
        QTRY_VERIFY(closed);
        QCOMPARE(navigator().topPage(), page);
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
        QTest::mouseClick(emailEdit, Qt::LeftButton);
        emailEdit->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(emailEdit->hasFocus());
        QVERIFY(!ring->target());
        QVERIFY(!ring->isVisible());

        QTest::keyClick(emailEdit, Qt::Key_Tab);
        QTRY_VERIFY(ring->target() && ring->isVisible());
        QWidget* target = ring->target();
        QCOMPARE(target, QApplication::focusWidget());
        const QRect around(target->mapTo(fixture.harness->window(), QPoint(0, 0)), target->size());
        QVERIFY(ring->ringRect().contains(around));

        // The ring's pixels are drawn in the primary colour, just outside the widget.
        const QImage picture = fixture.harness->window()->grab().toImage();
        const QPoint onRing(ring->ringRect().center().x(),
                            ring->ringRect().top() + FocusRing::kWidth / 2);
        QCOMPARE(picture.pixelColor(onRing).rgb(), AppTheme::current().primary.rgb());

        Q_UNUSED(passwordEdit);
        QTest::mouseClick(emailEdit, Qt::LeftButton);
        emailEdit->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!ring->isVisible());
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
        search.setFilter(SearchFilter::book);
        auto* page = fixture.open<SearchView>(AppRoutes::search);
        QVERIFY(page);
        // Every visit starts on "Semua": the page has joined the search state.
        QTRY_COMPARE(search.filter(), SearchFilter::all);
        FilterChip* chip = page->chip(SearchFilter::exam);
        QVERIFY(accessiblePress(chip, action));
        QTRY_COMPARE(search.filter(), SearchFilter::exam);
        QVERIFY(chip->isChecked());
        QVERIFY(!page->chip(SearchFilter::all)->isChecked());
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
        auto* body = new QWidget;
        if (kind == RouteKind::Dialog) {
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
        navigator().pop();
        QTRY_VERIFY(navigator().topKind() != kind);
    }

    void snackBarIsAnnouncedAsAnAlert() {
        QVERIFY(fixture.openSignInPage());
        snackBars().show(QStringLiteral("Berhasil disimpan"));
        QTRY_VERIFY(snackBars().isShowing());
        auto* bar = fixture.navigator().window()->findChild<QLabel*>(QStringLiteral("snackBar"));
        QVERIFY(bar);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(access->role(), QAccessible::AlertMessage);
        QCOMPARE(access->text(QAccessible::Description), QStringLiteral("Berhasil disimpan"));
    }

    // Every text field of the forms is announced with its label.
    void everyFieldCarriesItsLabel() {
        QVERIFY(fixture.openSignInPage());
        press(fixture.authView()->tabStrip()->tab(1));
        QTRY_VERIFY(signUpTab() && signUpTab()->isVisible());
        int fields = 0;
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
                QVERIFY2(!name.trimmed().isEmpty(), qPrintable(field->objectName()));
            }
        }
        QVERIFY(fields >= 7);
        QCOMPARE(QAccessible::queryAccessibleInterface(signUpTab()->emailField()->lineEdit())
                     ->text(QAccessible::Name),
                 signUpTab()->emailField()->label());
    }
};

QTEST_MAIN(KeyboardAccessTest)
#include "tst_keyboard_access.moc"
