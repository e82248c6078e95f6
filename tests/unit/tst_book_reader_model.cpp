/*
 * Tests the reader half of the book state object: loading a book's pages, table of contents and
 * bibliography; choosing the spread of two facing pages from the saved session; moving through
 * pages; and searching inside the book. Cases run either against the development service through
 * signInStudentAtDevService or against a scripted server through openScriptedBook, which serves
 * book 9 and lets a case replace any route before loading. loadBookData must run before the
 * spread, navigation and search calls mean anything. A page move on an active book arms the shared
 * save timer, and flushPendingProgress sends the owed save at once. ReaderSpread and stripHtml are
 * also checked directly, without a service.
 */
#include "core/storage/preferences.h"
#include "dev_service.h"
#include "presentation/providers/book_provider.h"
#include "presentation/reading/book_page_text.h"
#include "presentation/reading/reader_spread.h"
#include "support/app_harness.h"
#include "support/await_task.h"
#include "support/client_requests.h"
#include "support/request_body_parts.h"
#include "support/service_request_log.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace velora;
using namespace velora::test;

namespace {

const QString kPassword = QStringLiteral("rahasia123");
// The account's only session is for book 2, so loading book 2 restores a spread while book 1 opens
// at the start.
const QString kStudent = QStringLiteral("mahasiswa@velora.id"); // major 1, book 2 read to page 3
const QString kTime = QStringLiteral("2025-03-05T20:00:00.000Z");
// The scripted book; its routes end in /9 and its session uuid is s-9.
const QString kBook = QStringLiteral("9");

QJsonObject envelope(const QJsonValue& data) {
    return QJsonObject{{"data", data}, {"message", "OK"}};
}

// The page number is reused as id, content index and page number, and the uuid is "p-" plus the
// number.
QJsonObject pageJson(int number, const QString& html) {
    return QJsonObject{{"main_content_id", number},
                       {"book_id", kBook},
                       {"main_content_uuid", QStringLiteral("p-%1").arg(number)},
                       {"content_value", html},
                       {"content_index", number},
                       {"page_number", number},
                       {"is_active", true},
                       {"created_at", kTime},
                       {"updated_at", kTime}};
}

// Pages numbered 1..count, sent in reverse so that the reader has to sort them.
QJsonArray pagesJson(int count) {
    // Appended from count down to 1, so five pages arrive as 5, 4, 3, 2, 1.
    QJsonArray pages;
    for (int number = count; number >= 1; --number) {
        pages.append(pageJson(number, QStringLiteral("<p>Halaman %1</p>").arg(number)));
    }
    return pages;
}

// The title doubles as the entry's id.
QJsonObject tocJson(const QString& title, int page) {
    return QJsonObject{
        {"table_of_content_id", title}, {"content_value", title}, {"page_number", page}};
}

// A session of user 42 with uuid "s-" plus the book id; for book 9 it is s-9, whose update route
// openScriptedBook answers.
QJsonObject sessionJson(const QString& bookId, int page) {
    return QJsonObject{{"book_read_session_id", "1"},
                       {"book_id", bookId},
                       {"user_id", "42"},
                       {"book_read_session_uuid", "s-" + bookId},
                       {"current_page_number", page},
                       {"created_at", kTime},
                       {"updated_at", kTime}};
}

// Only the id is set, enough for setActiveBook to name the book whose moves are saved.
BookModel bookWithId(const QString& id) {
    BookModel book;
    book.bookId = id;
    return book;
}

} // namespace

// The reader's model in the book state object: loading a book, the spread, the table of
// contents flags and the in-book search, against the development service and a scripted one.
class BookReaderModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<dev::DevService> service;
    std::unique_ptr<ServiceRequestLog> log;
    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<AppHarness> harness;

    BookProvider& books() { return harness->state().read<BookProvider>(); }

    // With generated books the service lists five books instead of three; the case waits until
    // they are in, loading has ended and the one session is known.
    void signInStudentAtDevService(bool generatedBooks = false) {
        service = std::make_unique<dev::DevService>();
        // Set before start, since the book list the student sees depends on it.
        service->setGeneratedBooks(generatedBooks);
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        log = std::make_unique<ServiceRequestLog>();
        harness = std::make_unique<AppHarness>(AppConfig{
            service->baseUrl(), service->apiKey(), service->storageUrl(), service->ipEchoUrl()});
        Preferences::instance().setBool(QStringLiteral("isOnboarding"), true);
        harness->start();
        QTRY_COMPARE_WITH_TIMEOUT(harness->navigator().routeNames(), QStringList{"/auth"}, 10000);
        books();
        QVERIFY(awaitTask(harness->auth().signInWithEmail(kStudent, kPassword)));
        QTRY_COMPARE_WITH_TIMEOUT(books().books().size(), generatedBooks ? 5 : 3, 10000);
        QTRY_VERIFY(!books().isLoading());
        QTRY_COMPARE(books().bookReadSessions().size(), 1);
    }

    // Signed in from a stored session in front of a scripted server that serves book 9 with
    // `pageCount` pages, three table-of-contents entries and, unless `savedPage` is 0, a
    // reading session at `savedPage`.
    void openScriptedBook(int pageCount, int savedPage) {
        server = std::make_unique<TestHttpServer>();
        QVERIFY(server->listen());
        const QString base = server->baseUrl();
        server->on("GET", "/ip", TestHttpReply::raw(200, "127.0.0.1", "text/plain"));
        server->on("GET", "/api/major/list", TestHttpReply::json(200, envelope(QJsonArray{})));
        server->on("GET", "/api/book-category/getAll",
                   TestHttpReply::json(200, envelope(QJsonArray{})));
        server->on("GET", "/api/book/findByMajorId/7",
                   TestHttpReply::json(200, envelope(QJsonArray{})));
        // A saved page of 0 or less means no session at all, which makes loadBookData look the
        // sessions up again.
        const QJsonArray sessions =
            savedPage > 0 ? QJsonArray{sessionJson(kBook, savedPage)} : QJsonArray{};
        server->on("GET", "/api/book-read-session/findByUserId/42",
                   TestHttpReply::json(200, envelope(sessions)));
        server->on("GET", "/api/main-content/findByBookId/9",
                   TestHttpReply::json(200, envelope(pagesJson(pageCount))));
        // Entries at pages 1, 3 and 6 give three expansion flags, and navigateToPage(6) has a
        // target in a ten-page book.
        server->on(
            "GET", "/api/table-of-content/findByBookId/9",
            TestHttpReply::json(200, envelope(QJsonArray{tocJson("Bab 1", 1), tocJson("Bab 2", 3),
                                                         tocJson("Bab 3", 6)})));
        server->on("GET", "/api/bibliography/findByBookId/9",
                   TestHttpReply::json(
                       200, envelope(QJsonArray{QJsonObject{{"bibliography_id", "1"},
                                                            {"content_value", "<p>Pustaka</p>"},
                                                            {"created_at", kTime},
                                                            {"updated_at", kTime}}})));
        // Any save of book 9 succeeds and answers page 1.
        server->on("PUT", "/api/book-read-session/update/s-9",
                   TestHttpReply::json(200, envelope(sessionJson(kBook, 1))));

        harness = std::make_unique<AppHarness>(
            AppConfig{base + "/api/", "key", base + "/", base + "/ip"});
        Preferences::instance().setBool(QStringLiteral("isOnboarding"), true);
        UserModel user;
        user.userId = QStringLiteral("42");
        user.userUuid = QStringLiteral("uuid-42");
        user.email = kStudent;
        user.verifiedStatus = true;
        // Major 7 and user 42 match the scripted book-list and session routes.
        user.majorId = QStringLiteral("7");
        user.createdAt = QDateTime::fromString(kTime, Qt::ISODateWithMs);
        user.updatedAt = user.createdAt;
        awaitTask(harness->secureStore().write(AuthProvider::kTokenKey, "tok"));
        awaitTask(harness->secureStore().write(AuthProvider::kUserKey,
                                               QString::fromUtf8(user.toJson().toJson())));
        harness->start();
        // The stored session takes the app straight to /main.
        QTRY_COMPARE_WITH_TIMEOUT(harness->navigator().routeNames(), QStringList{"/main"}, 10000);
        books();
        // At least one session look-up must have gone out, so the wait for quiet below cannot end
        // before the start-up reads have begun.
        QTRY_VERIFY_WITH_TIMEOUT(serverCount("GET", "/api/book-read-session/findByUserId/42") > 0,
                                 5000);
        QVERIFY(waitClientQuiet([this] { return !books().isLoading(); }));
    }

    // Replaces the page route of book 9, so the next loadBookData gets these pages.
    void servePages(const QJsonArray& pages) {
        server->on("GET", "/api/main-content/findByBookId/9",
                   TestHttpReply::json(200, envelope(pages)));
    }

    // Counts exact method and path matches among the recorded requests; a request for another book
    // or uuid is not counted.
    int serverCount(const QByteArray& method, const QString& path) const {
        int n = 0;
        for (const RecordedRequest& request : server->requests()) {
            n += request.method == method && request.path == path ? 1 : 0;
        }
        return n;
    }

private Q_SLOTS:
    // The harness is dropped first, before the log and the servers it talks to.
    void cleanup() {
        harness.reset();
        log.reset();
        service.reset();
        server.reset();
    }

    // Book 2's five pages come back sorted, every table-of-contents flag starts folded, and the
    // saved page 3 gives left position 2 and the spread 3-4 of 5.
    void loadingABookRestoresItsSavedSpreadWithoutSaving() {
        signInStudentAtDevService();
        log->clear();
        awaitTask(books().loadBookData(QStringLiteral("2")));

        QCOMPARE(books().bookContents().size(), 5);
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(books().bookContents().at(k).pageNumber, k + 1);
        }
        QVERIFY(!books().tableOfContents().isEmpty());
        QCOMPARE(books().expansionStates(), QList<bool>(books().tableOfContents().size(), false));
        QVERIFY(!books().bibliographies().isEmpty());
        QCOMPARE(books().currentPageIndex(), 2); // saved page 3
        QCOMPARE(books().currentContent()->pageNumber, 3);
        QCOMPARE(books().spreadLabel(), QString("hal 3-4 / 5"));
        QVERIFY(!books().errorMessage());
        QVERIFY(!books().isLoading());
        // The session was known: no second look-up, and opening saves nothing.
        QCOMPARE(log->count("GET", "/api/book-read-session/findByUserId/1"), 0);
        // No save is pending and nothing is on its way, so nothing will be saved.
        QVERIFY(!books().debounceTimer().isActive());
        // Waiting for quiet first makes sure a PUT still on its way would show up in the log.
        QVERIFY(waitClientQuiet());
        for (const QString& line : log->lines()) {
            QVERIFY2(!line.startsWith("PUT "), qPrintable(line));
        }
    }

    // Book 1 has no session: one look-up, then the first spread, and no session is created by
    // opening.
    void aBookWithoutSessionOpensAtTheFirstSpreadAfterOneSessionLookUp() {
        signInStudentAtDevService();
        log->clear();
        awaitTask(books().loadBookData(QStringLiteral("1")));
        QCOMPARE(books().bookContents().size(), 6);
        QCOMPARE(books().currentPageIndex(), 0);
        QCOMPARE(books().spreadLabel(), QString("hal 1-2 / 6"));
        QCOMPARE(log->count("GET", "/api/book-read-session/findByUserId/1"), 1);
        QCOMPARE(log->count("POST", "/api/book-read-session/create"), 0);
    }

    // Two overlapping loads (book A opened, then book B): whichever ends last, the newer load's
    // book stays, and the loading state lasts until the newer load has ended.
    void theNewestOfOverlappingLoadsWins_data() {
        QTest::addColumn<bool>("olderEndsLast");
        QTest::newRow("the older load ends last") << true;
        QTest::newRow("the older load ends first") << false;
    }
    // Book 8 has two pages and book 9 has four; the 600 ms delay decides which load ends last, and
    // either way book 9's pages and three entries remain.
    void theNewestOfOverlappingLoadsWins() {
        QFETCH(bool, olderEndsLast);
        openScriptedBook(4, 1);
        BookProvider& provider = books();
        const auto pagesAfter = [](int ms, int count) {
            return [ms, count](const RecordedRequest&) {
                return TestHttpReply::after(std::chrono::milliseconds(ms),
                                            TestHttpReply::json(200, envelope(pagesJson(count))));
            };
        };
        // Each page reply is delayed, and the 0 and 600 ms values swap with the row.
        server->on("GET", "/api/main-content/findByBookId/8",
                   pagesAfter(olderEndsLast ? 600 : 0, 2));
        server->on("GET", "/api/main-content/findByBookId/9",
                   pagesAfter(olderEndsLast ? 0 : 600, 4));
        server->on("GET", "/api/table-of-content/findByBookId/8",
                   TestHttpReply::json(200, envelope(QJsonArray{})));
        server->on("GET", "/api/bibliography/findByBookId/8",
                   TestHttpReply::json(200, envelope(QJsonArray{})));
        bool olderDone = false;
        bool newerDone = false;
        // Started and left running; it captures the provider and a local flag by reference, so the
        // case waits below until both have finished.
        [](BookProvider& p, bool& done) -> QCoro::Task<> {
            co_await p.loadBookData(QStringLiteral("8"));
            done = true;
        }(provider, olderDone);
        [](BookProvider& p, bool& done) -> QCoro::Task<> {
            co_await p.loadBookData(kBook);
            done = true;
        }(provider, newerDone);
        QTRY_VERIFY(olderDone || newerDone);
        // Until the newer load ends the book is still loading and shows nothing of the older.
        QCOMPARE(provider.isLoading(), !newerDone);
        if (!newerDone) {
            // While the newer load is running, none of the older book's pages are shown.
            QVERIFY(provider.bookContents().isEmpty());
        }
        QTRY_VERIFY(olderDone && newerDone);
        QVERIFY(!provider.isLoading());
        QCOMPARE(provider.bookContents().size(), 4);
        for (const BookContentModel& page : provider.bookContents()) {
            QCOMPARE(page.bookId, kBook);
        }
        QCOMPARE(provider.tableOfContents().size(), 3);
    }

    // The saved value is the left page's position + 1. It is a page number only when the pages
    // are numbered 1..N; with any other numbering the position itself is restored.
    void theSavedPositionRestoresAnyNumbering_data() {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<int>("savedPage");
        QTest::addColumn<int>("leftIndex");
        QTest::newRow("1..6, third spread") << QList<int>{1, 2, 3, 4, 5, 6} << 5 << 4;
        QTest::newRow("from 0, last spread") << QList<int>{0, 1, 2, 3, 4} << 5 << 4;
        QTest::newRow("from 0, second spread") << QList<int>{0, 1, 2, 3, 4, 5} << 3 << 2;
        QTest::newRow("from 2") << QList<int>{2, 3, 4, 5, 6, 7} << 3 << 2;
        QTest::newRow("by tens") << QList<int>{10, 20, 30, 40, 50, 60} << 5 << 4;
        QTest::newRow("with a gap") << QList<int>{1, 2, 3, 5, 6, 7} << 5 << 4;
        // Saved 9 means position 8, but there are only three pages, so the reader falls back to
        // position 0.
        QTest::newRow("by tens, beyond the pages") << QList<int>{10, 20, 30} << 9 << 0;
    }
    void theSavedPositionRestoresAnyNumbering() {
        QFETCH(QList<int>, numbers);
        QFETCH(int, savedPage);
        QFETCH(int, leftIndex);
        // The one page served at start-up is replaced below by the row's numbering before the
        // load.
        openScriptedBook(1, savedPage);
        QJsonArray pages;
        for (int number : numbers) {
            pages.append(pageJson(number, QStringLiteral("<p>Halaman %1</p>").arg(number)));
        }
        servePages(pages);
        awaitTask(books().loadBookData(kBook));
        QCOMPARE(books().currentPageIndex(), leftIndex);
        // The left page is whatever number sits at that position, not the saved value.
        QCOMPARE(books().currentContent()->pageNumber, numbers.at(leftIndex));
    }

    // The development service's book numbered 10, 20, ... 60: a spread saved there reopens.
    void aBookNumberedByTensReopensAtItsSavedSpread() {
        // Book 901 is numbered 10, 20 and so on up to 60; page 50 sits at position 4, so the saved
        // value 5 must reopen position 4.
        signInStudentAtDevService(true);
        BookProvider& provider = books();
        // A session is started first so that the flush below has a session to update.
        awaitTask(provider.startOrResumeBookSession(QStringLiteral("901")));
        awaitTask(provider.loadBookData(QStringLiteral("901")));
        QCOMPARE(provider.bookContents().size(), 6);
        QCOMPARE(provider.bookContents().last().pageNumber, 60);
        provider.setActiveBook(bookWithId(QStringLiteral("901")));
        // navigateToPage takes a page number, here 50, and shows the spread whose left position is
        // 4.
        provider.navigateToPage(50);
        QCOMPARE(provider.currentPageIndex(), 4);
        awaitTask(provider.flushPendingProgress());

        awaitTask(provider.loadBookData(QStringLiteral("901")));
        QCOMPARE(provider.currentPageIndex(), 4);
        QCOMPARE(provider.spreadLabel(), QString("hal 5-6 / 6"));
    }

    // A page turned just before leaving is sent at once, not 800 ms later, and can be awaited.
    void aPendingSaveIsSentAtOnceWhenFlushed() {
        // Five pages with a saved page of 1; moving by 2 shows left position 2, which is saved as
        // 3.
        openScriptedBook(5, 1);
        BookProvider& provider = books();
        awaitTask(provider.loadBookData(kBook));
        provider.setActiveBook(bookWithId(kBook));
        provider.goToPageByOffset(2);
        QVERIFY(provider.hasUnsavedProgress());
        awaitTask(provider.flushPendingProgress());
        QCOMPARE(serverCount("PUT", "/api/book-read-session/update/s-9"), 1);
        QVERIFY(!provider.hasUnsavedProgress());
        QVERIFY(!provider.debounceTimer().isActive());
        // The update is sent as a multipart body; its current_page_number field carries 3.
        const auto fields = multipartFieldsOf(server->requests().last().body);
        QVERIFY(fields.contains(std::pair<QString, QString>("current_page_number", "3")));
        // Nothing pending: ends at once and sends nothing.
        awaitTask(provider.flushPendingProgress());
        QCOMPARE(serverCount("PUT", "/api/book-read-session/update/s-9"), 1);
    }

    // A service that does not answer holds the flush for its bound, not for the client's 15 s.
    void aFlushWaitsNoLongerThanItsBound() {
        openScriptedBook(5, 1);
        BookProvider& provider = books();
        awaitTask(provider.loadBookData(kBook));
        provider.setActiveBook(bookWithId(kBook));
        // The save reply is held for 10 s, far beyond the flush's 200 ms bound.
        server->on("PUT", "/api/book-read-session/update/s-9", [](const RecordedRequest&) {
            return TestHttpReply::after(std::chrono::seconds(10),
                                        TestHttpReply::json(200, envelope(sessionJson(kBook, 3))));
        });
        provider.goToPageByOffset(2);
        bool flushed = false;
        // Left running, flipping the flag when the bounded flush returns.
        [](BookProvider& p, bool& done) -> QCoro::Task<> {
            co_await p.flushPendingProgress(200);
            done = true;
        }(provider, flushed);
        QTRY_COMPARE(serverCount("PUT", "/api/book-read-session/update/s-9"), 1);
        QTRY_VERIFY(flushed);
        // The flush has returned while its request is still open, so the progress is still owed.
        QVERIFY(provider.hasUnsavedProgress()); // still on its way
    }

    void theSavedPageChoosesTheSpread_data() {
        QTest::addColumn<int>("savedPage");
        QTest::addColumn<int>("leftIndex");
        QTest::addColumn<QString>("label");
        // Saved page 7 gives position 6, already even, so the spread is 7-8 of 10.
        QTest::newRow("odd saved page") << 7 << 6 << "hal 7-8 / 10";
        // Page 4 is the right page of the spread 3-4, so the left position is 2.
        QTest::newRow("right page of its spread") << 4 << 2 << "hal 3-4 / 10";
        // 11 is past ten pages, so the reader opens at the first spread.
        QTest::newRow("beyond the last page") << 11 << 0 << "hal 1-2 / 10";
        QTest::newRow("last single page") << 9 << 8 << "hal 9-10 / 10";
        QTest::newRow("no session") << 0 << 0 << "hal 1-2 / 10";
    }
    void theSavedPageChoosesTheSpread() {
        QFETCH(int, savedPage);
        QFETCH(int, leftIndex);
        QFETCH(QString, label);
        openScriptedBook(10, savedPage);
        awaitTask(books().loadBookData(kBook));
        QCOMPARE(books().currentPageIndex(), leftIndex);
        QCOMPARE(books().currentContent()->pageNumber, leftIndex + 1);
        QCOMPARE(books().spreadLabel(), label);
        // With a session, only the start-up look-up goes out; without one, loading asks a second
        // time.
        QCOMPARE(serverCount("GET", "/api/book-read-session/findByUserId/42"),
                 savedPage > 0 ? 1 : 2);
    }

    // Label is "hal" followed by left+1 and left+2 over the count, with a single number when
    // left+2 exceeds the count and "0 / 0" without pages. Previous needs left above 0, next needs
    // left+2 below the count, so left 2 of 4 ends it.
    void spreadLabelsAndMoves_data() {
        QTest::addColumn<int>("leftIndex");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("first of 5") << 0 << 5 << "hal 1-2 / 5" << false << true;
        QTest::newRow("second of 5") << 2 << 5 << "hal 3-4 / 5" << true << true;
        QTest::newRow("last of 5") << 4 << 5 << "hal 5 / 5" << true << false;
        QTest::newRow("last of 4") << 2 << 4 << "hal 3-4 / 4" << true << false;
        QTest::newRow("second of 10") << 2 << 10 << "hal 3-4 / 10" << true << true;
        QTest::newRow("one page") << 0 << 1 << "hal 1 / 1" << false << false;
        QTest::newRow("no pages") << 0 << 0 << "hal 0 / 0" << false << false;
    }
    void spreadLabelsAndMoves() {
        QFETCH(int, leftIndex);
        QFETCH(int, pageCount);
        QFETCH(QString, label);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        // The same static helpers the provider uses, checked here without loading anything.
        QCOMPARE(ReaderSpread::label(leftIndex, pageCount), label);
        QCOMPARE(ReaderSpread::canGoToPrevious(leftIndex), previous);
        QCOMPARE(ReaderSpread::canGoToNext(leftIndex, pageCount), next);
    }

    // A move that changes the spread emits changed once; a move that would leave it as it is emits
    // nothing.
    void pagesMoveTwoAtATimeAndTheLastMoveIsSaved() {
        openScriptedBook(5, 1);
        BookProvider& provider = books();
        awaitTask(provider.loadBookData(kBook));
        provider.setActiveBook(bookWithId(kBook));
        // Counts changed emissions from here on, so setup and loading are left out.
        QSignalSpy changes(&provider, &BookProvider::changed);

        provider.goToPageByOffset(2);
        QCOMPARE(provider.spreadLabel(), QString("hal 3-4 / 5"));
        provider.goToPageByOffset(2);
        QCOMPARE(provider.spreadLabel(), QString("hal 5 / 5"));
        QVERIFY(!provider.canGoToNextSpread());
        QCOMPARE(changes.size(), 2);
        // From left 4 of five pages, +2 leads nowhere.
        provider.goToPageByOffset(2); // nowhere to go
        // Position 4 is the spread already shown.
        provider.goToPage(4);         // the spread already shown
        QCOMPARE(changes.size(), 2);
        // The third real move, back to left position 2.
        provider.goToPageByOffset(-2);
        QCOMPARE(provider.currentPageIndex(), 2);
        QCOMPARE(changes.size(), 3);

        // Only the last of the quick moves is saved, when its pending save runs out: the left
        // page + 1.
        QVERIFY(provider.debounceTimer().isActive());
        QCOMPARE(provider.debounceTimer().interval(), BookProvider::kProgressSaveDelayMs);
        QCOMPARE(serverCount("PUT", "/api/book-read-session/update/s-9"), 0);
        QTRY_COMPARE_WITH_TIMEOUT(serverCount("PUT", "/api/book-read-session/update/s-9"), 1,
                                  10000);
        const RecordedRequest& put = server->requests().last();
        const auto fields = multipartFieldsOf(put.body);
        // The save carries left position 2 plus 1, that is 3.
        QVERIFY(fields.contains(std::pair<QString, QString>("current_page_number", "3")));
    }

    // No book is set active, so the move is shown but no save timer is armed.
    void movesWithoutAnActiveBookAreNotSaved() {
        openScriptedBook(5, 1);
        awaitTask(books().loadBookData(kBook));
        books().goToPageByOffset(2);
        QCOMPARE(books().currentPageIndex(), 2);
        QVERIFY(!books().debounceTimer().isActive());
    }

    // navigateToPage takes a page number: page 6 is at position 5, so the left of its spread is 4.
    // A number that no page carries and a flag index out of range change nothing and emit nothing.
    void tableOfContentsPagesAndFlags() {
        openScriptedBook(10, 1);
        BookProvider& provider = books();
        awaitTask(provider.loadBookData(kBook));
        QSignalSpy changes(&provider, &BookProvider::changed);

        provider.navigateToPage(6);
        QCOMPARE(provider.spreadLabel(), QString("hal 5-6 / 10"));
        provider.navigateToPage(42); // no page carries it
        QCOMPARE(provider.currentPageIndex(), 4);
        QCOMPARE(changes.size(), 1);

        // Only entry 1 flips; the other two stay folded.
        provider.toggleExpansion(1);
        QCOMPARE(provider.expansionStates(), (QList<bool>{false, true, false}));
        QCOMPARE(changes.size(), 2);
        // With three entries, 3 and -1 are out of range and are ignored.
        provider.toggleExpansion(3);
        provider.toggleExpansion(-1);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(provider.expansionStates(), (QList<bool>{false, true, false}));
    }

    // The rows show that block tags become a blank, inline tags join their words, and runs of
    // white space and control characters collapse to one blank, trimmed at both ends.
    void stripHtml_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("tags become blanks") << "<p>Satu</p><p>dua</p>"
                                            << "Satu dua";
        // The tag names are matched in any case, and the script's body is dropped even though it
        // contains a tag.
        QTest::newRow("script and style go")
            << "a<SCRIPT type=\"x\">var s = '<p>';\n</script>b<style>p{}</style>c"
            << "abc";
        QTest::newRow("entities are decoded") << "AT&amp;T&nbsp;x"
                                              << "AT&T x";
        QTest::newRow("inline tags join their text") << "<b>Ba</b>ca <i>buku</i>"
                                                     << "Baca buku";
        QTest::newRow("control characters and runs of space") << "a\t\n\x01  b "
                                                              << "a b";
        QTest::newRow("attributes are not text") << "<b class=\"bab\">isi</b>"
                                                 << "isi";
        QTest::newRow("embedded blocks are not text")
            << "<p>a</p><div class=\"raw-html-embed\"><p>video</p></div><p>b</p>"
            << "a b";
    }
    // A static call, so it runs without a loaded book.
    void stripHtml() {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(BookProvider::stripHtml(html), text);
    }

    // Page 5 reads "BAB dua & bab", so its hits are at 0 and 10; the class value on page 2 is not
    // matched, and the hit on page 2 keeps the first spread.
    void searchGoesHitByHit() {
        openScriptedBook(1, 1);
        servePages(QJsonArray{pageJson(1, "<p>aaa</p>"),
                              pageJson(2, "<p class=\"bab\">Bab satu</p>"), pageJson(3, "<p>x</p>"),
                              pageJson(4, "<p>x</p>"), pageJson(5, "<i>BAB</i> dua &amp; bab")});
        BookProvider& provider = books();
        awaitTask(provider.loadBookData(kBook));
        QSignalSpy changes(&provider, &BookProvider::changed);

        // Overlapping hits count; the first hit is on the spread already shown: one notice.
        provider.searchInBookContent(QStringLiteral("aa"));
        QCOMPARE(provider.searchResultContentIndices(), (QList<int>{0, 0}));
        QCOMPARE(provider.searchResultCharIndices(), (QList<int>{0, 1}));
        QCOMPARE(provider.currentSearchIndex(), 0);
        QCOMPARE(changes.size(), 1);

        // Attribute values are not searched; case is ignored; an entity is what it shows.
        provider.searchInBookContent(QStringLiteral("bab"));
        QCOMPARE(provider.searchResultContentIndices(), (QList<int>{1, 4, 4}));
        QCOMPARE(provider.searchResultCharIndices(), (QList<int>{0, 0, 10})); // "bab dua & bab"
        QCOMPARE(provider.currentPageIndex(), 0); // page 2 is the right page of the first spread
        QVERIFY(!provider.canGoToPreviousSearchResult());
        QVERIFY(provider.canGoToNextSearchResult());
        QCOMPARE(provider.currentSearchResultCharIndex(), std::optional<int>(0));

        provider.navigateToNextSearchResult();
        QCOMPARE(provider.currentSearchIndex(), 1);
        // The next hit is on page 5, position 4, so the spread moves there.
        QCOMPARE(provider.currentPageIndex(), 4);
        provider.navigateToNextSearchResult();
        QCOMPARE(provider.currentSearchIndex(), 2);
        QCOMPARE(provider.currentSearchResultCharIndex(), std::optional<int>(10));
        QVERIFY(!provider.canGoToNextSearchResult());
        const qsizetype before = changes.size();
        // At the last hit, the call does nothing and emits nothing.
        provider.navigateToNextSearchResult(); // already the last hit
        QCOMPARE(changes.size(), before);
        QCOMPARE(provider.currentSearchIndex(), 2);

        provider.navigateToPreviousSearchResult();
        provider.navigateToPreviousSearchResult();
        QCOMPARE(provider.currentSearchIndex(), 0);
        QCOMPARE(provider.currentPageIndex(), 0);

        // The entity is searched as the student reads it, never by its name; the query is not
        // trimmed, so its trailing blank counts.
        provider.searchInBookContent(QStringLiteral("dua & bab"));
        QCOMPARE(provider.searchResultCharIndices(), (QList<int>{4}));
        // The entity is searched as it reads, "&", so its name finds nothing.
        provider.searchInBookContent(QStringLiteral("amp"));
        QVERIFY(!provider.hasSearchResults());
        // "bab " needs a blank after it; the last "bab" on page 5 ends the text, so it is not a
        // hit.
        provider.searchInBookContent(QStringLiteral("bab "));
        QCOMPARE(provider.searchResultContentIndices(), (QList<int>{1, 4}));
        QCOMPARE(provider.searchResultCharIndices(), (QList<int>{0, 0}));
        provider.searchInBookContent(QStringLiteral("zzz"));
        QVERIFY(!provider.hasSearchResults());
        // With no hits the index is -1 and there is no character offset.
        QCOMPARE(provider.currentSearchIndex(), -1);
        QCOMPARE(provider.currentSearchResultCharIndex(), std::nullopt);

        changes.clear();
        // An empty query still emits one change, for clearing the results.
        provider.searchInBookContent(QString());
        QVERIFY(!provider.hasSearchResults());
        QCOMPARE(changes.size(), 1);

        provider.searchInBookContent(QStringLiteral("bab"));
        provider.clearSearch();
        QVERIFY(provider.searchQuery().isEmpty());
        QVERIFY(!provider.hasSearchResults());
        QCOMPARE(provider.currentSearchIndex(), -1);
    }

    // The search text is prepared ahead on a worker thread: it finds what the text prepared on
    // this thread finds, and the next load's pages replace the last load's.
    void theSearchTextPreparedAheadMatchesTheShownText() {
        openScriptedBook(1, 1);
        const QStringList first{
            "<p><b>Ba</b>ca buku</p>", "<p>Tom &amp; Jerry membaca</p>",
            "<table><tr><td>baca</td><td>tabel</td></tr></table><p>baca lagi</p>",
            "<div class=\"raw-html-embed\"><img src=\"http://x/y.png\"></div><i>BACA</i>"};
        const QStringList second{"<p>halaman baru tanpa kata itu</p>", "<p>baca baca</p>"};
        BookProvider& provider = books();
        for (const QStringList& pages : {first, second}) {
            QJsonArray served;
            for (int k = 0; k < pages.size(); ++k) {
                served.append(pageJson(k + 1, pages[k]));
            }
            servePages(served);
            awaitTask(provider.loadBookData(kBook));
            // The preparation runs on a worker thread and ends after the load, so readiness is
            // polled.
            QTRY_VERIFY(provider.isSearchTextReady());
            for (const QString& query :
                 {QStringLiteral("baca"), QStringLiteral("tom & jerry"), QStringLiteral("amp")}) {
                QList<int> pagesHit;
                QList<int> offsets;
                for (int k = 0; k < pages.size(); ++k) {
                    const BookPageText text(pages[k]);
                    // Lengths are compared page by page, which also checks that each prepared page
                    // matches its position.
                    QCOMPARE(provider.searchTextLength(k), text.length());
                    for (int offset : text.occurrences(query)) {
                        pagesHit.append(k);
                        offsets.append(offset);
                    }
                }
                provider.searchInBookContent(query);
                QCOMPARE(provider.searchResultContentIndices(), pagesHit);
                QCOMPARE(provider.searchResultCharIndices(), offsets);
            }
        }
    }

    // Clearing the book empties everything the reader loaded and its search, but keeps the
    // sessions and the active book; with no pages, moves leave position 0.
    void clearingTheBookKeepsTheCatalogueAndSessions() {
        openScriptedBook(5, 3);
        BookProvider& provider = books();
        awaitTask(provider.loadBookData(kBook));
        provider.setActiveBook(bookWithId(kBook));
        provider.searchInBookContent(QStringLiteral("halaman"));
        provider.clearBookContent();
        QVERIFY(provider.bookContents().isEmpty());
        QVERIFY(provider.tableOfContents().isEmpty());
        QVERIFY(provider.bibliographies().isEmpty());
        QVERIFY(provider.expansionStates().isEmpty());
        QVERIFY(!provider.currentContent());
        QCOMPARE(provider.currentPageIndex(), 0);
        QVERIFY(!provider.hasSearchResults());
        QCOMPARE(provider.bookReadSessions().size(), 1);
        QVERIFY(provider.activeBook());
        // Without pages neither move can change anything.
        provider.goToPageByOffset(2); // no pages: nothing
        provider.navigateToPage(1);
        QCOMPARE(provider.currentPageIndex(), 0);
    }

    void aFailedFetchLeavesTheBookEmpty_data() {
        QTest::addColumn<QString>("failingPath");
        QTest::addColumn<QString>("fetchText");
        // Each row fails one of the three fetches; the text is the book prefix, then that fetch's
        // prefix, then the outage text.
        QTest::newRow("table of contents") << "/api/table-of-content/findByBookId/9"
                                           << "Gagal memuat daftar isi: ";
        QTest::newRow("pages") << "/api/main-content/findByBookId/9"
                               << "Gagal memuat konten buku: ";
        QTest::newRow("bibliography") << "/api/bibliography/findByBookId/9"
                                      << "Gagal memuat bibliografi: ";
    }
    void aFailedFetchLeavesTheBookEmpty() {
        QFETCH(QString, failingPath);
        QFETCH(QString, fetchText);
        openScriptedBook(5, 3);
        // The failure body carries the service's own message.
        server->on("GET", failingPath,
                   TestHttpReply::json(500, QJsonObject{{"message", "Server rusak"}}));
        awaitTask(books().loadBookData(kBook));
        const QString error = books().errorMessage().value_or(QString());
        // The service's words ("Server rusak") are not ours to show for an outage.
        QCOMPARE(error, "Gagal memuat data buku: " + fetchText +
                            "Layanan sedang bermasalah. Coba lagi beberapa saat lagi.");
        QVERIFY(books().bookContents().isEmpty());
        QVERIFY(books().tableOfContents().isEmpty());
        QVERIFY(books().bibliographies().isEmpty());
        QVERIFY(books().expansionStates().isEmpty());
        QVERIFY(!books().currentContent());
        QCOMPARE(books().spreadLabel(), QString("hal 0 / 0"));
        QVERIFY(!books().isLoading());
    }

    // With two failures the text is that of the fetch that ended last.
    void twoFailuresReportTheLastToEnd() {
        openScriptedBook(5, 3);
        server->on("GET", "/api/table-of-content/findByBookId/9", [](const RecordedRequest&) {
            return TestHttpReply::after(std::chrono::milliseconds(300),
                                        TestHttpReply::json(500, QJsonObject{}));
        });
        server->on("GET", "/api/bibliography/findByBookId/9",
                   TestHttpReply::json(500, QJsonObject{}));
        awaitTask(books().loadBookData(kBook));
        QVERIFY2(books().errorMessage().value_or(QString()).startsWith(
                     "Gagal memuat data buku: Gagal memuat daftar isi: "),
                 qPrintable(books().errorMessage().value_or(QString())));
    }

    // A 401 on the page fetch leaves the book empty and also signs the user out.
    void aRejectedSessionDuringTheLoadSignsOut() {
        openScriptedBook(5, 3);
        server->on("GET", "/api/main-content/findByBookId/9",
                   TestHttpReply::json(401, QJsonObject{{"message", "Unauthenticated."}}));
        awaitTask(books().loadBookData(kBook));
        QVERIFY(books().bookContents().isEmpty());
        // The sign-out follows the failed load asynchronously, so the route is polled.
        QTRY_COMPARE(harness->navigator().routeNames(), QStringList{"/auth"});
        QVERIFY(!harness->auth().user());
    }
};

QTEST_MAIN(BookReaderModelTest)
#include "tst_book_reader_model.moc"
