/*
 * Checks how named routes build their pages from arguments of various types, using a harness
 * created fresh in each init without signing in. Data rows pair a route and a std::any argument
 * with the expected error text, which is empty when the real page should appear. The test pushes
 * the route and checks the only page on the stack. Other tests cover repeated onboarding pushes,
 * an unknown route name, and a sign-out that must leave only the auth route. The service starts
 * once, and each init revokes all sessions so every test starts signed out.
 */
#include "core/routes/app_routes.h"
#include "core/routes/route_pages.h"
#include "data/models/book_model.h"
#include "data/models/user_model.h"
#include "features/auth/views/auth_view.h"
#include "features/book/book_content/views/book_content_view.h"
#include "features/book/book_table/views/table_of_contents_view.h"
#include "features/onboarding/views/onboarding_view.h"
#include "presentation/widgets/tab_controller.h"
#include "support/client_requests.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"

#include <QPointer>
#include <QTest>
#include <QVariantMap>

using namespace velora;
using namespace velora::test;

// Registers std::any with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(std::any)

namespace {

// A minimal user with only an id and an email, enough for routes that expect a UserModel.
UserModel someUser() {
    UserModel user;
    user.userId = "1";
    user.email = "mahasiswa@velora.id";
    return user;
}

} // namespace

class AppRoutesTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;

    Navigator& navigator() const { return fixture.harness->navigator(); }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void init() {
        fixture.service->revokeAllSessions();
        // A new harness per test, so the navigator stack starts empty every time.
        fixture.harness = std::make_unique<AppHarness>(fixture.config());
    }

    void cleanup() { fixture.close(); }

    void recordArgumentsAreChecked_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<std::any>("argument");
        QTest::addColumn<QString>("errorText"); // empty: the page is built
        const QString missing = "Error: Data user tidak ditemukan.";
        // A wrong argument type, such as a text or a map where a user is expected, gives the same
        // missing-user error as no argument at all.
        QTest::newRow("bug report without argument")
            << "/profile/bugReport" << std::any() << missing;
        QTest::newRow("bug report with a text")
            << "/profile/bugReport" << std::any(QString("1")) << missing;
        QTest::newRow("edit profile with a user") << "/profile/edit" << std::any(someUser()) << "";
        QTest::newRow("edit profile with a map")
            << "/profile/edit" << std::any(QVariantMap{{"user", "1"}}) << missing;
        QTest::newRow("password change without argument")
            << "/profile/changePass" << std::any() << missing;
        QTest::newRow("password change with a user")
            << "/profile/changePass" << std::any(someUser()) << "";

        const QString noBook = "Error: Material tidak ditemukan.";
        // The reader accepts either a bare book or a map with a "book" entry; the table of
        // contents accepts only a bare book.
        const AppRoutes::ArgumentMap withBook{{"book", std::any(BookModel{})}};
        const AppRoutes::ArgumentMap bibliographyOnly{{"bibliography", std::any(QString("x"))}};
        QTest::newRow("reader with the bare book")
            << "/book/content" << std::any(BookModel{}) << "";
        QTest::newRow("reader with a map holding the book")
            << "/book/content" << std::any(withBook) << "";
        QTest::newRow("reader with only a bibliography")
            << "/book/content" << std::any(bibliographyOnly) << noBook;
        QTest::newRow("reader without argument") << "/book/content" << std::any() << noBook;
        QTest::newRow("table of contents with a map")
            << "/book/table" << std::any(withBook) << noBook;
        QTest::newRow("table of contents with a book")
            << "/book/table" << std::any(BookModel{}) << "";
        QTest::newRow("notification detail without argument")
            << "/notification/detail" << std::any() << "Error: Notifikasi tidak ditemukan.";
        QTest::newRow("contributor details without argument")
            << "/contributor/details" << std::any() << "Error: Kontributor tidak ditemukan.";
        QTest::newRow("exam history without argument")
            << "/exam/cbt/history" << std::any() << "Error: Riwayat ujian tidak ditemukan.";
    }

    void recordArgumentsAreChecked() {
        QFETCH(QString, route);
        QFETCH(std::any, argument);
        QFETCH(QString, errorText);
        navigator().pushNamed(route, argument);
        // Each push onto the empty stack leaves only that route.
        QCOMPARE(navigator().routeNames(), QStringList{route});
        // Reader and table-of-contents pages are checked by their type; every other route is
        // judged by whether an error page appears.
        if (errorText.isEmpty() && route == "/book/table") {
            QVERIFY(qobject_cast<TableOfContentsView*>(navigator().topPage()));
            return;
        }
        if (errorText.isEmpty() && route == "/book/content") {
            QVERIFY(qobject_cast<BookContentView*>(navigator().topPage()));
            return;
        }
        auto* error = qobject_cast<RouteErrorPage*>(navigator().topPage());
        if (errorText.isEmpty()) {
            // The page itself, or its place holder while it comes later; never the error page.
            QVERIFY(!error || qobject_cast<PageNotAvailableView*>(error));
        } else {
            QVERIFY(error);
            // A not-available page must not pass as the expected error, and its text must match
            // the row exactly.
            QVERIFY(!qobject_cast<PageNotAvailableView*>(error));
            QCOMPARE(error->text(), errorText);
        }
    }

    void onboardingAndAuthPages() {
        navigator().pushNamed("/onboarding");
        // QPointer turns null if the first page is deleted, so the check below holds either way;
        // the second push must build a new page rather than return the old one.
        QPointer<OnboardingView> first = qobject_cast<OnboardingView*>(navigator().topPage());
        QVERIFY(first);
        navigator().pushNamed("/onboarding");
        auto* second = qobject_cast<OnboardingView*>(navigator().topPage());
        QVERIFY(second && second != first);

        navigator().pushNamed("/auth");
        auto* auth = qobject_cast<AuthView*>(navigator().topPage());
        QVERIFY(auth);
        // Without an argument the auth page opens on tab 0.
        QCOMPARE(auth->initialTabIndex(), 0);
        QCOMPARE(auth->tabController().index(), 0);
    }

    void aNameNotInTheTableShowsTheNotAvailablePage() {
        // Declares the warning as expected, so the test fails if it is not emitted and it is not
        // reported as stray output.
        QTest::ignoreMessage(QtWarningMsg, "No page for route /tidak/ada");
        navigator().pushNamed("/tidak/ada");
        auto* page = qobject_cast<PageNotAvailableView*>(navigator().topPage());
        QVERIFY(page);
        QCOMPARE(page->text(), PageNotAvailableView::kText);
    }

    void authOpenedBySignOutLeavesOnePage() {
        QVERIFY(fixture.openSignInPage());
        AuthProvider& auth = fixture.harness->auth();
        QVERIFY(QCoro::waitFor(
            auth.signInWithEmail(SignInFixture::kCompleteUser, SignInFixture::kPassword)));
        QTRY_VERIFY(isTabShellAlone(navigator()));
        // Two pages above the shell, so sign-out has to clear more than one page.
        navigator().pushNamed("/profile/term");
        navigator().pushNamed("/profile/privacy");

        // Signing out from the top page replaces the whole stack with a single auth route.
        QCoro::waitFor(auth.logoutGoogle(navigator().topPage()));
        QCOMPARE(navigator().routeNames(), QStringList{"/auth"});
        // The new page shows the tabs and does not move on to "/main".
        QTRY_COMPARE(fixture.authView()->currentBody(), AuthView::Body::Tabs);
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QCOMPARE(navigator().routeNames(), QStringList{"/auth"});
        // A depth of one rules out any page left hidden under the auth page.
        QCOMPARE(navigator().depth(), 1);
    }
};

QTEST_MAIN(AppRoutesTest)
#include "tst_app_routes.moc"
