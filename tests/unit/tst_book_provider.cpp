/*
 * Tests the book state object that the app registers: its book, category and session lists, its
 * reading-session starts and its delayed progress saves. Two setups build each case. openAtSignIn
 * and signInStudent run the app against the development service and count its requests through the
 * ServiceRequestLog. openAgainstScriptedServer starts the app already signed in from a stored
 * session, in front of a TestHttpServer whose fixed replies each test can swap, and serverCount
 * counts what that server recorded. Every case builds its own harness, and cleanup drops it again,
 * so no state carries over from one case to the next.
 */
#include "core/network/transport_failure.h"
#include "core/storage/preferences.h"
#include "dev_service.h"
#include "presentation/providers/book_provider.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/client_requests.h"
#include "support/service_request_log.h"
#include "support/shell_stack.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

using namespace velora;
using namespace velora::test;

namespace {

// The one password signed in with here; signIn treats a refused sign-in with it as a test failure.
const QString kPassword = QStringLiteral("rahasia123");
const QString kStudent = QStringLiteral("mahasiswa@velora.id"); // major 1, a session of book 2
// An account that signs in but has no major, so the book list cannot be fetched for it.
const QString kNoMajor = QStringLiteral("tanpajurusan@velora.id");
// An account whose user comes back with verifiedStatus false, as anUnverifiedUserGetsNoBooks
// checks.
const QString kUnverified = QStringLiteral("belumverifikasi@velora.id");
// The created and updated time of every scripted record, parsed back with Qt::ISODateWithMs for
// the stored user.
const QString kTime = QStringLiteral("2025-03-05T20:00:00.000Z");

// Waits until the loads have ended: nothing is loading and every request has had its reply.
void waitQuiet(const BookProvider& books) {
    // The predicate alone is not enough: waitClientQuiet also waits for the client's requests, so
    // a load that has ended but whose reply is still open keeps this waiting.
    QVERIFY(waitClientQuiet([&books] { return !books.isLoading(); }));
}

// Wraps a payload in the data and message object that every scripted reply uses; failure replies
// pass a null payload through the same shape.
QJsonObject envelope(const QJsonValue& data) {
    return QJsonObject{{"data", data}, {"message", "OK"}};
}

// A session of user 42 whose uuid is "s-" plus the book id, so book 2's session is saved through
// /api/book-read-session/update/s-2, the path the failure tests script.
QJsonObject sessionJson(const QString& bookId, int page) {
    return QJsonObject{{"book_read_session_id", "1"},
                       {"book_id", bookId},
                       {"user_id", "42"},
                       {"book_read_session_uuid", "s-" + bookId},
                       {"current_page_number", page},
                       {"created_at", kTime},
                       {"updated_at", kTime}};
}

// Only the id is filled in, which is all these tests need for setActiveBook to mark which book is
// open.
BookModel bookWithId(const QString& id) {
    BookModel book;
    book.bookId = id;
    return book;
}

} // namespace

// The book state object in the real registration, against the development service (behaviour)
// or a scripted server (failures).
class BookProviderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<dev::DevService> service;
    // Only the scripted-server setup creates this; the development setup leaves it null, and
    // serverCount must not be called then.
    std::unique_ptr<TestHttpServer> server;
    // Owns the running app; each setup replaces it, and the navigator, auth and state it hands out
    // live only as long as it does.
    std::unique_ptr<AppHarness> harness;
    // Only the development setup creates this; serviceCount reads it, so it is null in scripted
    // cases.
    std::unique_ptr<ServiceRequestLog> log;

    // Several setups call this once and discard the result before signing in, so the provider is
    // read through the state ahead of the sign-in it must react to.
    BookProvider& books() { return harness->state().read<BookProvider>(); }
    AuthProvider& auth() { return harness->auth(); }

    // The app past its splash at the sign-in page, in front of the development service.
    void openAtSignIn() {
        // A fresh development service for each case; if it cannot start, its error text is the
        // failure message.
        service = std::make_unique<dev::DevService>();
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        log = std::make_unique<ServiceRequestLog>();
        harness = std::make_unique<AppHarness>(AppConfig{
            service->baseUrl(), service->apiKey(), service->storageUrl(), service->ipEchoUrl()});
        // Set before start so that the app leaves its splash for /auth, the route the wait below
        // expects.
        Preferences::instance().setBool(QStringLiteral("isOnboarding"), true);
        harness->start();
        // The start-up is asynchronous, so this polls the routes for up to 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(harness->navigator().routeNames(), QStringList{"/auth"}, 10000);
    }

    void signIn(const QString& email) {
        // The sign-in starts the book loads; waiting for quiet keeps those requests out of the
        // counts that follow.
        QVERIFY(awaitTask(auth().signInWithEmail(email, kPassword)));
        waitQuiet(books());
    }

    void signInStudent() {
        openAtSignIn();
        books();
        signIn(kStudent);
        // The development service's student sees three active books; the session tests below rely
        // on that start.
        QCOMPARE(books().books().size(), 3);
    }

    int serviceCount(const QString& method, const QString& path) const {
        return log->count(method, path);
    }

    // The app signed in from its stored session, in front of a scripted server that answers
    // the book reads as given.
    void openAgainstScriptedServer(int booksStatus = 200, int sessionsStatus = 200) {
        // A new server per case, so counts and replies never carry over from an earlier case.
        server = std::make_unique<TestHttpServer>();
        QVERIFY(server->listen());
        const QString base = server->baseUrl();
        // The ip echo, major list and category routes are answered so that start-up reads succeed
        // and only the two routes given by the parameters can fail.
        server->on("GET", "/ip", TestHttpReply::raw(200, "127.0.0.1", "text/plain"));
        server->on("GET", "/api/major/list", TestHttpReply::json(200, envelope(QJsonArray{})));
        server->on("GET", "/api/book-category/getAll",
                   TestHttpReply::json(200, envelope(QJsonArray{})));
        // The id 7 matches the stored user's majorId, so booksStatus is exactly what the home
        // tab's book load receives.
        server->on("GET", "/api/book/findByMajorId/7",
                   TestHttpReply::json(booksStatus, envelope(QJsonArray{})));
        // Matches userId 42 below; the only session is book 2 at page 3, which the save tests
        // expect to stay as it is when a save fails.
        server->on("GET", "/api/book-read-session/findByUserId/42",
                   TestHttpReply::json(sessionsStatus, envelope(QJsonArray{sessionJson("2", 3)})));
        // The four values are in the same order as the development config: api base, key, storage
        // base and ip echo address.
        harness = std::make_unique<AppHarness>(
            AppConfig{base + "/api/", "key", base + "/", base + "/ip"});
        Preferences::instance().setBool(QStringLiteral("isOnboarding"), true);

        UserModel user;
        user.userId = QStringLiteral("42");
        user.userUuid = QStringLiteral("uuid-42");
        user.email = QStringLiteral("mahasiswa@velora.id");
        user.verifiedStatus = true;
        user.majorId = QStringLiteral("7");
        user.createdAt = QDateTime::fromString(kTime, Qt::ISODateWithMs);
        user.updatedAt = user.createdAt;
        // A token and a user stored before start let the app restore the session without a sign-in
        // request.
        awaitTask(harness->secureStore().write(AuthProvider::kTokenKey, "tok"));
        awaitTask(harness->secureStore().write(AuthProvider::kUserKey,
                                               QString::fromUtf8(user.toJson().toJson())));
        harness->start();
        // The home tab loads the books at once: a rejected session may already have signed out.
        QTRY_VERIFY_WITH_TIMEOUT(isTabShellAlone(harness->navigator()) ||
                                     harness->navigator().routeNames() == QStringList{"/auth"},
                                 10000);
        // Read once the shell has settled, then wait until the start-up loads and their replies
        // are over.
        books();
        waitQuiet(books());
    }

    // Counts exact method and path matches among everything the server recorded, so two PUTs to
    // /update/s-2 give 2 and a query string or another uuid gives 0.
    int serverCount(const QByteArray& method, const QString& path) const {
        int n = 0;
        for (const RecordedRequest& request : server->requests()) {
            n += request.method == method && request.path == path ? 1 : 0;
        }
        return n;
    }

private Q_SLOTS:
    // The harness goes first, so the app ends before the log and the servers behind it are
    // dropped; a pointer that was never set is simply reset again.
    void cleanup() {
        harness.reset();
        log.reset();
        service.reset();
        server.reset();
    }

    // The lists are empty before sign-in and fill for a verified student; sign-out empties them
    // all again, the active book included, and the app returns to /auth.
    void loadsForAVerifiedUserAndEmptiesAtSignOut() {
        openAtSignIn();
        BookProvider& provider = books();
        QVERIFY(provider.books().isEmpty());
        // No category request goes out before anyone has signed in.
        QCOMPARE(serviceCount("GET", "/api/book-category/getAll"), 0);

        signIn(kStudent);
        QCOMPARE(provider.books().size(), 3); // the active books of major 1
        QCOMPARE(provider.bookCategories().size(), 5);
        QCOMPARE(provider.bookReadSessions().size(), 1);
        QCOMPARE(provider.bookReadSessions().first().bookId, QString("2"));
        QVERIFY(!provider.errorMessage());
        // At least one, because the sign-in may load the books more than once.
        QVERIFY(serviceCount("GET", "/api/book/findByMajorId/1") >= 1);
        // An active book is set here only so that the sign-out check below can show that it is
        // cleared.
        provider.setActiveBook(provider.books().first());

        awaitTask(auth().logoutGoogle(harness->top()));
        // The clearing follows the sign-out asynchronously, so it is polled.
        QTRY_VERIFY(provider.books().isEmpty());
        QVERIFY(provider.bookCategories().isEmpty());
        QVERIFY(provider.bookReadSessions().isEmpty());
        QVERIFY(!provider.activeBook());
        QCOMPARE(harness->navigator().routeNames(), QStringList{"/auth"});
    }

    // The student is signed in and out first; clearing the log afterwards leaves only what the
    // unverified user's sign-in sends.
    void anUnverifiedUserGetsNoBooks() {
        openAtSignIn();
        books();
        signIn(kStudent);
        awaitTask(auth().logoutGoogle(harness->top()));
        log->clear();

        QVERIFY(awaitTask(auth().signInWithEmail(kUnverified, kPassword)));
        waitQuiet(books());
        QVERIFY(auth().user());
        QVERIFY(!auth().user()->verifiedStatus);
        QVERIFY(books().books().isEmpty());
        QVERIFY(books().bookCategories().isEmpty());
        QVERIFY(books().bookReadSessions().isEmpty());
        // Every route starting with /api/book counts here, which takes in the category and
        // read-session routes as well as the book list.
        for (const QString& line : log->lines()) {
            QVERIFY2(!line.contains("/api/book"), qPrintable(line));
        }
    }

    // The explicit fetch ends with the missing-major text and no book request, while the
    // categories still load on their own.
    void aUserWithoutMajorGetsCategoriesAndTheMajorText() {
        openAtSignIn();
        books();
        signIn(kNoMajor);
        awaitTask(books().fetchBooks());
        QVERIFY(books().books().isEmpty());
        QCOMPARE(books().errorMessage().value_or(QString()),
                 QString("Gagal memuat materi: Major ID pengguna tidak ditemukan."));
        QCOMPARE(books().bookCategories().size(), 5);
        QVERIFY(!books().isLoading());
        // With no major id the book path would end in an empty segment; no such request is sent.
        QCOMPARE(serviceCount("GET", "/api/book/findByMajorId/"), 0);
    }

    // Book 1 has no session: one create, and the list grows to two with book 1's session last, at
    // page 1.
    void startOrResumeCreatesASessionOnceThenRenewsIt() {
        signInStudent();
        log->clear();

        awaitTask(books().startOrResumeBookSession(QStringLiteral("1")));
        QCOMPARE(serviceCount("POST", "/api/book-read-session/create"), 1);
        // A single start reads user 1's session list twice on the development service.
        QCOMPARE(serviceCount("GET", "/api/book-read-session/findByUserId/1"), 2);
        QCOMPARE(books().bookReadSessions().size(), 2);
        QCOMPARE(books().bookReadSessions().last().bookId, QString("1"));
        QCOMPARE(books().bookReadSessions().last().currentPageNumber, 1);

        // Book 2 has a session at page 3: the page stays, the time is renewed.
        const QDateTime before = books().bookReadSessions().first().updatedAt;
        awaitTask(books().startOrResumeBookSession(QStringLiteral("2")));
        // Still the one create from book 1: a known session is updated, never created again.
        QCOMPARE(serviceCount("POST", "/api/book-read-session/create"), 1);
        const QString updatePath = "/api/book-read-session/update/" +
                                   books().bookReadSessions().first().bookReadSessionUuid;
        QCOMPARE(serviceCount("PUT", updatePath), 1);
        QCOMPARE(books().bookReadSessions().first().currentPageNumber, 3);
        QVERIFY(books().bookReadSessions().first().updatedAt > before);
    }

    // With no one signed in, the start throws an AppException carrying the invalid-session text;
    // QFAIL runs only if nothing was thrown.
    void startOrResumeWithoutAUserFails() {
        openAtSignIn();
        try {
            awaitTask(books().startOrResumeBookSession(QStringLiteral("1")));
            QFAIL("no failure");
        } catch (const AppException& error) {
            QCOMPARE(error.message(), QString("Sesi pengguna tidak valid. Silakan login ulang."));
        }
    }

    // Five page turns in a row: one save, when the pending save of the fifth runs out.
    void aQuickRunOfPageTurnsSavesOnce() {
        // Book 2's session starts at page 3. Nothing is loaded in the reader, so the page saved is
        // the left position 0 plus 1, that is 1.
        signInStudent();
        const QString sessionUuid = books().bookReadSessions().first().bookReadSessionUuid;
        const QString updatePath = "/api/book-read-session/update/" + sessionUuid;
        books().setActiveBook(bookWithId("2"));
        // A reference to the provider's own timer, so its state is observed live after each call.
        const QTimer& debounce = books().debounceTimer();
        for (int turn = 0; turn < 5; ++turn) {
            books().handlePageChange(QStringLiteral("2"));
            // Each turn (re)starts the one pending save.
            QVERIFY(debounce.isActive());
            QVERIFY(debounce.isSingleShot());
            QCOMPARE(debounce.interval(), BookProvider::kProgressSaveDelayMs);
            // While the timer is running, no save has gone out yet.
            QCOMPARE(serviceCount("PUT", updatePath), 0);
        }
        // The fifth turn's timer runs out and sends the single save; the list then holds page 1.
        QTRY_COMPARE_WITH_TIMEOUT(serviceCount("PUT", updatePath), 1, 10000);
        QTRY_COMPARE(books().bookReadSessions().first().currentPageNumber, 1);
        // Nothing is pending any more, so nothing else can go out.
        waitQuiet(books());
        QVERIFY(!debounce.isActive());
        QCOMPARE(serviceCount("PUT", updatePath), 1);

        // The saved page is the page to save now: nothing goes out.
        books().handlePageChange(QStringLiteral("2"));
        QTRY_VERIFY_WITH_TIMEOUT(!debounce.isActive(), 10000);
        waitQuiet(books());
        QCOMPARE(serviceCount("PUT", updatePath), 1);
    }

    // Book 1 has no session: the page change looks the sessions up again, once, and then neither
    // creates a session nor saves.
    void aBookWithoutSessionReloadsOnceAndCreatesNothing() {
        signInStudent();
        log->clear();
        books().handlePageChange(QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(!books().debounceTimer().isActive(), 10000);
        waitQuiet(books());
        QCOMPARE(serviceCount("GET", "/api/book-read-session/findByUserId/1"), 1);
        QCOMPARE(serviceCount("POST", "/api/book-read-session/create"), 0);
        QVERIFY(!log->lines().join('\n').contains("PUT "));
    }

    // The save is tied to the book whose page changed, so opening book 1 before the timer ends
    // still sends book 2's update.
    void anotherBookOpenedBeforeTheSaveKeepsTheFirstBooksSave() {
        signInStudent();
        const QString updatePath = "/api/book-read-session/update/" +
                                   books().bookReadSessions().first().bookReadSessionUuid;
        books().setActiveBook(bookWithId("2"));
        books().handlePageChange(QStringLiteral("2"));
        books().setActiveBook(bookWithId("1"));
        QTRY_COMPARE_WITH_TIMEOUT(serviceCount("PUT", updatePath), 1, 10000);
    }

    // The log is cleared after the sign-out, so any PUT it then shows could only come from the
    // timer that was armed before it.
    void signOutBeforeTheSaveSendsNothing() {
        signInStudent();
        books().handlePageChange(QStringLiteral("2"));
        awaitTask(auth().logoutGoogle(harness->top()));
        log->clear();
        QTRY_VERIFY_WITH_TIMEOUT(!books().debounceTimer().isActive(), 10000);
        waitQuiet(books());
        QVERIFY(!log->lines().join('\n').contains("PUT "));
    }

    // The guard's texts reach the book list's error; a rejected session also signs out.
    void bookFailuresBecomeTheirTexts_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("401") << 401
                             << "Gagal memuat materi: Sesi Anda telah berakhir. Silakan login "
                                "kembali."
                             << true;
        QTest::newRow("403") << 403
                             << "Gagal memuat materi: Sesi Anda berakhir karena status akun "
                                "berubah."
                             << true;
        QTest::newRow("500") << 500
                             << "Gagal memuat materi: Layanan sedang bermasalah. Coba lagi "
                                "beberapa saat lagi."
                             << false;
    }
    void bookFailuresBecomeTheirTexts() {
        QFETCH(int, status);
        QFETCH(QString, expected);
        QFETCH(bool, signsOut);
        // Only the book list route carries the given status; every other start-up read succeeds.
        openAgainstScriptedServer(status);
        QCOMPARE(books().errorMessage().value_or(QString()), expected);
        QVERIFY(books().books().isEmpty());
        // A failure that ends the session leaves the app unauthenticated at /auth; the 500 case
        // stays signed in.
        QCOMPARE(!auth().isAuthenticated(), signsOut);
        if (signsOut) {
            QCOMPARE(harness->navigator().routeNames(), QStringList{"/auth"});
        }
    }

    // The categories' failure carries no prefix, the sessions' carries the session-loading prefix,
    // and each load keeps its own error next to the shared error message.
    void categoryAndSessionFailuresKeepTheirOwnTexts() {
        openAgainstScriptedServer();
        const QString failure =
            QStringLiteral("Layanan sedang bermasalah. Coba lagi beberapa saat lagi.");
        server->on("GET", "/api/book-category/getAll",
                   TestHttpReply::json(500, envelope(QJsonValue::Null)));
        // The shared errorMessage shows the failure of the last load that failed.
        awaitTask(books().fetchBookCategories());
        QCOMPARE(books().errorMessage().value_or(QString()), failure);
        QVERIFY(books().bookCategories().isEmpty());

        server->on("GET", "/api/book-read-session/findByUserId/42",
                   TestHttpReply::json(500, envelope(QJsonValue::Null)));
        awaitTask(books().fetchBookReadSessions(QStringLiteral("42")));
        QCOMPARE(books().errorMessage().value_or(QString()), "Gagal memuat sesi baca: " + failure);
        // A failed reload keeps what the list held, beside its own failure.
        QCOMPARE(books().bookReadSessions().size(), 1);
        QCOMPARE(books().readSessionsLoad().error().value_or(QString()),
                 "Gagal memuat sesi baca: " + failure);
        // Each load keeps its own failure: the sessions' does not replace the categories'.
        QCOMPARE(books().categoriesLoad().error().value_or(QString()), failure);
    }

    // A session list that cannot be fetched counts as empty: a session is created.
    void startOrResumeCreatesWhenTheSessionsCannotBeFetched() {
        // The session list fails at start-up, so book 2's session on the server is unknown to the
        // app.
        openAgainstScriptedServer(200, 500);
        server->on("POST", "/api/book-read-session/create",
                   TestHttpReply::json(200, envelope(sessionJson("2", 1))));
        // Without a list the start cannot find book 2's session, so it creates one and sends no
        // update.
        awaitTask(books().startOrResumeBookSession(QStringLiteral("2")));
        QCOMPARE(serverCount("POST", "/api/book-read-session/create"), 1);
        QCOMPARE(serverCount("PUT", "/api/book-read-session/update/s-2"), 0);
    }

    // Book 2 has session s-2, so its start updates; book 9 has none, so its start creates. Each
    // row refuses the one request that its start sends.
    void startOrResumeFailuresHaveTheirMessages_data() {
        QTest::addColumn<bool>("hasSession");
        QTest::addColumn<QString>("expected");
        QTest::newRow("update fails") << true << "Gagal menyinkronkan sesi baca.";
        QTest::newRow("create fails") << false << "Gagal memulai sesi baca baru.";
    }
    void startOrResumeFailuresHaveTheirMessages() {
        QFETCH(bool, hasSession);
        QFETCH(QString, expected);
        openAgainstScriptedServer();
        // Both routes answer 422, so either path of the start fails with its own text.
        const TestHttpReply refused = TestHttpReply::json(422, envelope(QJsonValue::Null));
        server->on("PUT", "/api/book-read-session/update/s-2", refused);
        server->on("POST", "/api/book-read-session/create", refused);
        try {
            awaitTask(books().startOrResumeBookSession(hasSession ? "2" : "9"));
            QFAIL("no failure");
        } catch (const AppException& error) {
            QCOMPARE(error.message(), expected);
        }
        // A 422 does not end the session, unlike the 401 and 403 of the book list.
        QVERIFY(auth().isAuthenticated());
    }

    // Unlike startOrResumeBookSession, the direct create lets the TransportFailure through and
    // also sets the shared error to the outage text.
    void createBookReadSessionPassesItsFailureOn() {
        openAgainstScriptedServer();
        server->on("POST", "/api/book-read-session/create",
                   TestHttpReply::json(500, envelope(QJsonValue::Null)));
        // Book 2, user 42, page 1, in the order the constructor takes them here.
        const BookReadSessionRequestModel request(QStringLiteral("2"), QStringLiteral("42"), 1);
        QVERIFY_THROWS_EXCEPTION(TransportFailure,
                                 awaitTask(books().createBookReadSession(request)));
        QCOMPARE(books().errorMessage().value_or(QString()),
                 QStringLiteral("Layanan sedang bermasalah. Coba lagi beberapa saat lagi."));
    }

    // A failed save leaves the page as it was; the next page change tries again.
    void aFailedSaveIsTriedAgainAtTheNextChange() {
        // Book 2 starts at page 3; the failing PUT must leave it at 3 and mark the progress as
        // still owed.
        openAgainstScriptedServer();
        server->on("PUT", "/api/book-read-session/update/s-2",
                   TestHttpReply::json(500, envelope(QJsonValue::Null)));
        books().handlePageChange(QStringLiteral("2"));
        QTRY_COMPARE_WITH_TIMEOUT(serverCount("PUT", "/api/book-read-session/update/s-2"), 1,
                                  10000);
        waitQuiet(books());
        // The failed save changes nothing in the list, and the progress stays owed.
        QCOMPARE(books().bookReadSessions().first().currentPageNumber, 3);
        QVERIFY(books().hasUnsavedProgress());

        // The same route now succeeds with page 1, so the next page change sends the owed save and
        // settles it.
        server->on("PUT", "/api/book-read-session/update/s-2",
                   TestHttpReply::json(200, envelope(sessionJson("2", 1))));
        books().handlePageChange(QStringLiteral("2"));
        QTRY_COMPARE_WITH_TIMEOUT(serverCount("PUT", "/api/book-read-session/update/s-2"), 2,
                                  10000);
        QTRY_COMPARE(books().bookReadSessions().first().currentPageNumber, 1);
        QTRY_VERIFY(!books().hasUnsavedProgress());
    }

    // A flush sends an owed save once and ends, failed or not; only a save that reaches the
    // service settles it.
    void aFailedSaveStaysOwedUntilAFlushSavesIt() {
        // Each flush sends the owed save once at most and does not retry on its own.
        openAgainstScriptedServer();
        const QString updatePath = QStringLiteral("/api/book-read-session/update/s-2");
        server->on("PUT", updatePath, TestHttpReply::json(500, envelope(QJsonValue::Null)));
        books().handlePageChange(QStringLiteral("2"));
        awaitTask(books().flushPendingProgress());
        QCOMPARE(serverCount("PUT", updatePath), 1);
        QVERIFY(books().hasUnsavedProgress());

        awaitTask(books().flushPendingProgress());
        QCOMPARE(serverCount("PUT", updatePath), 2);
        QVERIFY(books().hasUnsavedProgress());
        // Waiting for quiet after two failed flushes shows that nothing is retried in the
        // background.
        waitQuiet(books());
        QCOMPARE(serverCount("PUT", updatePath), 2);

        // A successful reply settles the debt and stores its page 1 in the list.
        server->on("PUT", updatePath, TestHttpReply::json(200, envelope(sessionJson("2", 1))));
        awaitTask(books().flushPendingProgress());
        QCOMPARE(serverCount("PUT", updatePath), 3);
        QVERIFY(!books().hasUnsavedProgress());
        QCOMPARE(books().bookReadSessions().first().currentPageNumber, 1);

        // Nothing is owed any more: a flush sends nothing.
        awaitTask(books().flushPendingProgress());
        waitQuiet(books());
        QCOMPARE(serverCount("PUT", updatePath), 3);
    }

    // A sign-out forgets an owed save: it belonged to the signed-out student.
    void signOutForgetsAnOwedSave() {
        // A save that failed and is still owed is dropped by the sign-out instead of being sent
        // for the next user.
        openAgainstScriptedServer();
        server->on("PUT", "/api/book-read-session/update/s-2",
                   TestHttpReply::json(500, envelope(QJsonValue::Null)));
        books().handlePageChange(QStringLiteral("2"));
        awaitTask(books().flushPendingProgress());
        QVERIFY(books().hasUnsavedProgress());
        awaitTask(auth().logoutGoogle(harness->top()));
        QTRY_VERIFY(!books().hasUnsavedProgress());
    }

    // Starts for a book whose start is under way join it: one request, the same outcome for
    // every caller. Another book starts on its own.
    void aStartUnderWayIsJoined_data() {
        // In the started row every outcome is the empty string; in the refused row all three
        // starts end with the create-failure text.
        QTest::addColumn<int>("createStatus");
        QTest::addColumn<QString>("expected");
        QTest::newRow("started") << 200 << QString();
        QTest::newRow("refused") << 422 << QStringLiteral("Gagal memulai sesi baca baru.");
    }
    // Both replies to the create route carry book 9's session; the outcomes and the POST count do
    // not depend on which book the reply names.
    void aStartUnderWayIsJoined() {
        QFETCH(int, createStatus);
        QFETCH(QString, expected);
        openAgainstScriptedServer();
        server->on("POST", "/api/book-read-session/create",
                   TestHttpReply::json(createStatus, envelope(sessionJson("9", 1))));
        // Turns a finished start into the empty string on success, or the AppException's message
        // on failure.
        const auto outcomeOf = [](QCoro::Task<void> task) {
            try {
                awaitTask(std::move(task));
                return QString();
            } catch (const AppException& error) {
                return error.message();
            }
        };
        // All three starts are created before any of them is awaited, so they are under way
        // together.
        QCoro::Task<void> first = books().startOrResumeBookSession(QStringLiteral("9"));
        QCoro::Task<void> second = books().startOrResumeBookSession(QStringLiteral("9"));
        QCoro::Task<void> other = books().startOrResumeBookSession(QStringLiteral("8"));
        // The second start is awaited first; it still reports the same outcome as the first start
        // it joined.
        QCOMPARE(outcomeOf(std::move(second)), expected);
        QCOMPARE(outcomeOf(std::move(first)), expected);
        QCOMPARE(outcomeOf(std::move(other)), expected);
        // Two creates in all: book 9's two starts share one request, and book 8 sends its own.
        QCOMPARE(serverCount("POST", "/api/book-read-session/create"), 2);

        // Once it has ended, the next start is a start of its own.
        QCOMPARE(outcomeOf(books().startOrResumeBookSession(QStringLiteral("9"))), expected);
        QCOMPARE(serverCount("POST", "/api/book-read-session/create"), 3);
    }
};

QTEST_MAIN(BookProviderTest)
#include "tst_book_provider.moc"
