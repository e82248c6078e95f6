// The session under faults, end to end through a fault proxy: bursts of rejected requests, a
// late rejection of an ended session, a sign-in whose answer is lost, a refused API key at
// start, and a start while the IP-echo address does not answer.
#include "core/async/fire_and_forget.h"
#include "core/ui/snack_bar_host.h"
#include "features/main/views/main_view.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/providers/media_provider.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/primary_button.h"
#include "support/client_requests.h"
#include "support/fault_proxy.h"
#include "support/main_shell_fixture.h"
#include "support/service_request_log.h"
#include "support/ui_driving.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace velora;
using namespace velora::test;

class SessionFaultsTest : public QObject {
    Q_OBJECT

    MainShellFixture fixture;
    FaultProxy proxy;

    SnackBarHost& snackBars() const { return fixture.harness->app().scope().snackBars(); }
    bool stateObjectsIdle() const {
        StateHost& state = fixture.harness->state();
        return !state.read<BookProvider>().isLoading() && !state.read<ExamProvider>().isLoading() &&
               !state.read<MediaProvider>().isLoading() && !state.read<UserProvider>().isLoading();
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startServiceBehind(proxy, &error), qPrintable(error));
    }

    void cleanup() {
        fixture.close();
        proxy.clearRules();
        proxy.setRefusing(false);
        proxy.setKeepAlive(false);
        fixture.service->revokeAllSessions();
    }

    void burstOfRejectedRequestsSignsOutOnce() {
        QVERIFY(fixture.openMain());
        QTRY_VERIFY(stateObjectsIdle());
        Navigator& navigator = fixture.harness->navigator();
        AuthProvider& auth = fixture.harness->auth();

        int navigationsToAuth = 0;
        QPointer<QWidget> authPage;
        connect(&navigator, &Navigator::stackChanged, this, [&] {
            QWidget* top = navigator.topPage();
            const RouteSettings* settings = top ? Navigator::settingsOf(top) : nullptr;
            if (settings && settings->name == QLatin1String("/auth") && top != authPage) {
                ++navigationsToAuth;
                authPage = top;
            }
        });
        int signOuts = 0;
        connect(&auth, &ChangeNotifier::changed, this,
                [&] { signOuts += !auth.isAuthenticated() && !auth.user() ? 1 : 0; });
        QSignalSpy messages(&snackBars(), &SnackBarHost::shown);

        // The service ends the session; the home tab's loads run again. Two answers come at
        // once, the rest only after the forced sign-out has finished.
        fixture.service->revokeAllSessions();
        proxy.add(FaultRule::holdReply("GET", "/api/*").after(2));
        StateHost& state = fixture.harness->state();
        const QString userId = auth.user()->userId;
        fireAndForget(state.read<BookProvider>().fetchBooks());
        fireAndForget(state.read<BookProvider>().fetchBookReadSessions(userId));
        fireAndForget(state.read<ExamProvider>().fetchAllExams());
        fireAndForget(state.read<MediaProvider>().fetchMedia());
        fireAndForget(state.read<UserProvider>().fetchNotifications());
        fireAndForget(state.read<UserProvider>().fetchUserDetail(userId));
        QTRY_COMPARE(navigator.routeNames(), QStringList{"/auth"});
        QTRY_VERIFY(proxy.heldReplyCount() >= 3);
        proxy.clearRules();
        // Answers still on their way in were caught by the rule too: release until all are out.
        QTRY_VERIFY([&] {
            proxy.releaseReplies();
            return stateObjectsIdle() && proxy.heldReplyCount() == 0;
        }());

        QCOMPARE(navigationsToAuth, 1);
        QCOMPARE(signOuts, 1);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().at(0).toString(),
                 QString("Sesi Anda telah berakhir. Silakan login kembali."));
        QCOMPARE(navigator.routeNames(), QStringList{"/auth"});
        QCOMPARE(navigator.topPage(), authPage.data());
    }

    void bookAndExamLoadsRejectedTogetherSignOutOnce() {
        QVERIFY(fixture.openMain());
        QTRY_VERIFY(stateObjectsIdle());
        Navigator& navigator = fixture.harness->navigator();
        AuthProvider& auth = fixture.harness->auth();
        StateHost& state = fixture.harness->state();
        int signOuts = 0;
        connect(&auth, &ChangeNotifier::changed, this,
                [&] { signOuts += !auth.isAuthenticated() && !auth.user() ? 1 : 0; });
        QSignalSpy messages(&snackBars(), &SnackBarHost::shown);

        // The book load (under the book requests' guard) and the exam load run at once; the
        // service has ended the session, and their rejections are let out together.
        fixture.service->revokeAllSessions();
        proxy.add(FaultRule::holdReply("GET", "/api/*"));
        fireAndForget(state.read<BookProvider>().fetchBooks());
        fireAndForget(state.read<ExamProvider>().fetchAllExams());
        // The categories (the book load's first request) and the three exam lists.
        QTRY_VERIFY(proxy.heldReplyCount() >= 4);
        proxy.clearRules();
        proxy.releaseReplies();
        QTRY_COMPARE(navigator.routeNames(), QStringList{"/auth"});
        QVERIFY(waitClientQuiet([this] { return stateObjectsIdle(); }));

        QCOMPARE(signOuts, 1);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().at(0).toString(),
                 QString("Sesi Anda telah berakhir. Silakan login kembali."));
        QVERIFY(!auth.isAuthenticated());
        QVERIFY(state.read<BookProvider>().books().isEmpty());
        QVERIFY(state.read<ExamProvider>().exams().isEmpty());
    }

    void rejectionOfAnEndedSessionKeepsTheNextOne() {
        QVERIFY(fixture.openMain());
        QTRY_VERIFY(stateObjectsIdle());
        AuthProvider& auth = fixture.harness->auth();
        StateHost& state = fixture.harness->state();
        const QString userId = auth.user()->userId;
        const QString path = "/api/book-read-session/findByUserId/" + userId;
        // A read of this session waits on its way to the service...
        proxy.add(FaultRule::holdRequest("GET", path).once());
        fireAndForget(state.read<BookProvider>().fetchBookReadSessions(userId));
        QTRY_COMPARE(proxy.heldRequestCount(), 1);
        // ...while the student signs out and in again.
        ServiceRequestLog log;
        awaitTask(auth.logoutGoogle(fixture.mainView(), false));
        QVERIFY(awaitTask(
            auth.signInWithEmail(SignInFixture::kCompleteUser, SignInFixture::kPassword)));
        QTRY_VERIFY_WITH_TIMEOUT(fixture.mainView(), 10000);
        // The new session has read the same list for itself.
        QTRY_COMPARE_WITH_TIMEOUT(log.count("GET", path), 1, 10000);
        QTRY_VERIFY(stateObjectsIdle());
        QSignalSpy messages(&snackBars(), &SnackBarHost::shown);

        // The service refuses the ended session's read.
        proxy.releaseRequests();
        QTRY_VERIFY(log.lines().contains("GET " + path + " -> 401"));
        QVERIFY(waitClientQuiet([this] { return stateObjectsIdle(); }));
        QVERIFY(auth.isAuthenticated());
        QCOMPARE(auth.user()->userId, userId);
        QVERIFY(fixture.mainView());
        QCOMPARE(messages.size(), 0);
        QCOMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 1);
        // Its failure leaves the new session's reading sessions and error text alone.
        const BookProvider& books = state.read<BookProvider>();
        QCOMPARE(books.errorMessage(), std::nullopt);
        QVERIFY(!books.bookReadSessions().isEmpty());
    }

    void listOfAnEndedSessionStaysOutOfTheNext() {
        QVERIFY(fixture.openMain());
        QTRY_VERIFY(stateObjectsIdle());
        AuthProvider& auth = fixture.harness->auth();
        StateHost& state = fixture.harness->state();
        BookProvider& books = state.read<BookProvider>();
        const QString userId = auth.user()->userId;
        const QString path = "/api/book-read-session/findByUserId/" + userId;
        QCOMPARE(books.bookReadSessions().size(), 1);
        // A read of this session is answered, and the answer held on its way back...
        proxy.add(FaultRule::holdReply("GET", path).once());
        fireAndForget(books.fetchBookReadSessions(userId));
        QTRY_COMPARE(proxy.heldReplyCount(), 1);
        // ...while the student signs out and in again, and starts another book.
        ServiceRequestLog log;
        awaitTask(auth.logoutGoogle(fixture.mainView(), false));
        QVERIFY(awaitTask(
            auth.signInWithEmail(SignInFixture::kCompleteUser, SignInFixture::kPassword)));
        QTRY_COMPARE_WITH_TIMEOUT(log.count("GET", path), 1, 10000);
        QTRY_COMPARE(books.bookReadSessions().size(), 1);
        awaitTask(books.createBookReadSession(BookReadSessionRequestModel("1", userId, 1)));
        awaitTask(books.fetchBookReadSessions(userId));
        QCOMPARE(books.bookReadSessions().size(), 2);

        // The ended session's list, one book long, arrives last: the new one keeps its own.
        proxy.releaseReplies();
        QTRY_COMPARE(proxy.heldReplyCount(), 0);
        QVERIFY(waitClientQuiet([this] { return stateObjectsIdle(); }));
        QVERIFY(auth.isAuthenticated());
        QCOMPARE(books.bookReadSessions().size(), 2);
    }

    void lostSignInAnswerOpensOneSession_data() {
        QTest::addColumn<bool>("keepAlive");
        QTest::newRow("one request per connection") << false;
        // The start's reads leave a connection open that the sign-in goes over.
        QTest::newRow("kept-alive connection") << true;
    }
    void lostSignInAnswerOpensOneSession() {
        // The service signs the student in, but the answer never arrives.
        QFETCH(bool, keepAlive);
        proxy.setKeepAlive(keepAlive);
        QVERIFY(fixture.openSignInPage());
        const int connections = proxy.connectionCount();
        const QString path = QStringLiteral("/api/auth/login/email");
        const int before = proxy.requestCount("POST", path);
        proxy.add(FaultRule::dropReply("POST", path).once());
        AuthProvider& auth = fixture.harness->auth();
        QVERIFY(!awaitTask(
            auth.signInWithEmail(SignInFixture::kCompleteUser, SignInFixture::kPassword)));
        QCOMPARE(proxy.requestCount("POST", path), before + 1);
        if (keepAlive) {
            QCOMPARE(proxy.connectionCount(), connections);
        }
        QCOMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 1);
        QVERIFY(!auth.user());

        // Trying again signs in, within the two-device limit.
        QVERIFY(awaitTask(
            auth.signInWithEmail(SignInFixture::kCompleteUser, SignInFixture::kPassword)));
        QCOMPARE(proxy.requestCount("POST", path), before + 2);
        QCOMPARE(fixture.service->activeSessionCount(SignInFixture::kCompleteUser), 2);
        QVERIFY(auth.user());
    }

    void signInWorksOnceTheEchoAddressAnswersAgain() {
        // From the start the IP-echo address closes every connection without an answer.
        const int echo = proxy.add(FaultRule::closeAtOnce("GET", "/ip"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Error saat mendapatkan alamat IP: "));
        QVERIFY(fixture.openSignInPage());
        AuthProvider& auth = fixture.harness->auth();
        QVERIFY(proxy.ruleMatchCount(echo) >= 1);
        QVERIFY(!auth.ipAddress());
        const QString login = QStringLiteral("/api/auth/login/email");
        const int logins = proxy.requestCount("POST", login);
        QSignalSpy messages(&snackBars(), &SnackBarHost::shown);

        // "Sign In" looks the address up again, still in vain: refused before any request.
        const int echoesBefore = proxy.ruleMatchCount(echo);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Error saat mendapatkan alamat IP: "));
        EmailSignInView* form = fixture.emailForm();
        typeInto(form->emailField()->lineEdit(), SignInFixture::kCompleteUser);
        typeInto(form->passwordField()->lineEdit(), SignInFixture::kPassword);
        press(form->signInButton());
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 20000);
        QCOMPARE(messages.first().at(0).toString(),
                 QString("Alamat IP atau informasi perangkat belum diketahui. Periksa koneksi "
                         "internet Anda, lalu coba lagi."));
        QVERIFY(proxy.ruleMatchCount(echo) > echoesBefore);
        QCOMPARE(proxy.requestCount("POST", login), logins);

        // The address answers again: the same button signs in, without a restart.
        proxy.clearRules();
        QTRY_VERIFY(fixture.emailForm());
        press(fixture.emailForm()->signInButton());
        QTRY_VERIFY_WITH_TIMEOUT(fixture.mainView(), 20000);
        QCOMPARE(proxy.requestCount("POST", login), logins + 1);
        QVERIFY(auth.ipAddress());
        QVERIFY(auth.isAuthenticated());
    }

    void refusedApiKeyIsSaidAtStart() {
        fixture.harness = std::make_unique<AppHarness>(AppConfig{
            proxy.route(fixture.service->baseUrl()), QStringLiteral("wrong-key"),
            proxy.route(fixture.service->storageUrl()), proxy.route(fixture.service->ipEchoUrl())});
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("The service refused the API key \\(X_API_KEY"));
        QSignalSpy messages(&snackBars(), &SnackBarHost::shown);
        fixture.harness->start();
        QTRY_VERIFY(!messages.isEmpty());
        QCOMPARE(messages.first().at(0).toString(),
                 QString("Server menolak kunci API aplikasi (X_API_KEY). Periksa berkas .env, lalu "
                         "buka ulang aplikasi."));
    }
};

QTEST_MAIN(SessionFaultsTest)
#include "tst_session_faults.moc"
