/*
 * Checks what the reader does when the service refuses to save the reading place. Every request
 * goes through a proxy, and a rule answers the save PUT to kSavePath with 503. The first test
 * expects the UnsavedPlaceNotice snack bar in the reader and again on the book table after
 * leaving. The second expects the last-read cards to keep showing the page moved to, and the held
 * save to go out once a request succeeds or the connection monitor reports a connection again.
 * init builds a new fixture and signs in for every test, and cleanup drops it, so proxy rules do
 * not carry from one test to the next.
 */
#include "app.h"
#include "core/network/connectivity_service.h"
#include "core/routes/app_routes.h"
#include "core/ui/snack_bar_host.h"
#include "features/book/book_content/unsaved_place_notice.h"
#include "features/book/book_content/views/book_content_view.h"
#include "features/book/main_book/views/main_book_view.h"
#include "features/book/widgets/last_read_card.h"
#include "platform/settable_connectivity_monitor.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "support/await_task.h"
#include "support/book_pages_fixture.h"
#include "support/client_requests.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

// The save request that the proxy rules fail and that the request log counts; each test matches
// PUT on exactly this path.
const QString kSavePath =
    QStringLiteral("/api/book-read-session/update/637400b1-bf3d-5875-ba40-305f0113112d");

// What tells the client that the service can be reached again.
enum class ServiceBack { RequestSucceeds, ConnectionReturns };

// Whether there is a "Terakhir dibaca" card of book 2 and every one, wherever it is built (home,
// the book page), shows `line`.
bool everyCardOfBookTwoShows(QWidget* window, const QString& line) {
    // Returns false at the first book-2 card showing another line, and also when no book-2 card is
    // found, so a window without cards never passes.
    int cards = 0;
    for (const LastReadCard* card : window->findChildren<LastReadCard*>()) {
        if (card->book().bookId == QLatin1String("2")) {
            if (card->pageLine() != line) {
                return false;
            }
            ++cards;
        }
    }
    return cards > 0;
}

} // namespace

// Lets ServiceBack serve as a QTest data column in aPlaceNotSavedGoesOutOnceTheServiceIsBack.
Q_DECLARE_METATYPE(ServiceBack)

// A reading place the service did not take is said in the reader and again after leaving it.
class ReadingPlaceNoticeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BookPagesFixture> fixture;

    BookProvider& books() { return fixture->books(); }

    // Gives an empty string when no snack bar is showing, so comparing with QString() means none
    // is shown.
    QString snackText() {
        return fixture->snackBars().isShowing() ? fixture->snackBars().currentText() : QString();
    }

    // Opens book 2 with the book table beneath it, so the back arrow returns there; unlike the key
    // tests, it waits only for loading to end and the window to settle.
    BookContentView* openReader() {
        BookModel book;
        for (const BookModel& candidate : books().books()) {
            if (candidate.bookId == QLatin1String("2")) {
                book = candidate;
            }
        }
        fixture->navigator().pushNamed(AppRoutes::bookTable, book);
        AppRoutes::ArgumentMap argument;
        argument.insert(QStringLiteral("book"), book);
        auto* view = fixture->open<BookContentView>(AppRoutes::bookContent, argument);
        if (!view || !QTest::qWaitFor([this] { return !books().isLoading(); }, 10000)) {
            return nullptr;
        }
        return waitSettled(view->window()) ? view : nullptr;
    }

private Q_SLOTS:
    void init() {
        fixture = std::make_unique<BookPagesFixture>();
        // Set before signIn, so that the proxy carries the session's requests and rules added
        // later take effect on them.
        fixture->throughProxy = true;
        QString error;
        QVERIFY2(fixture->signIn(SignInFixture::kCompleteUser, &error), qPrintable(error));
    }

    void cleanup() { fixture.reset(); }

    void aPlaceNotSavedIsSaidInTheReaderAndOnLeaving() {
        BookContentView* view = openReader();
        QVERIFY(view);
        // The rule is added only after the reader has loaded, so that only the save of the next
        // move meets the 503.
        fixture->proxy->add(FaultRule::answer("PUT", kSavePath, 503, R"({"message":"sibuk"})"));
        press(view->nextSpreadButton());
        QTRY_COMPARE_WITH_TIMEOUT(snackText(), UnsavedPlaceNotice::kText, 10000);

        // Hides the first notice and waits until it is gone, so the notice checked after leaving
        // is a new one.
        fixture->snackBars().hide();
        QTRY_COMPARE(snackText(), QString());
        press(view->appBar()->leadingButton());
        QTRY_COMPARE_WITH_TIMEOUT(fixture->navigator().routeNames().last(), AppRoutes::bookTable,
                                  10000);
        QTRY_COMPARE_WITH_TIMEOUT(snackText(), UnsavedPlaceNotice::kText, 10000);
        // Leaving the reader does not clear the provider's not-saved mark.
        QVERIFY(books().hasPlaceNotSaved());
    }

    // The service refuses the save of the page the student moved to: the cards show that page
    // all the same, and it goes out as soon as the service can be reached again.
    void aPlaceNotSavedGoesOutOnceTheServiceIsBack_data() {
        QTest::addColumn<ServiceBack>("back");
        QTest::newRow("a request succeeds") << ServiceBack::RequestSucceeds;
        QTest::newRow("the connection returns") << ServiceBack::ConnectionReturns;
    }
    void aPlaceNotSavedGoesOutOnceTheServiceIsBack() {
        QFETCH(ServiceBack, back);
        // A connectivity service for this test only, over a monitor the test can set; the raw
        // pointer keeps access to the monitor after the unique_ptr is moved into the service.
        auto monitor = std::make_unique<SettableConnectivityMonitor>();
        SettableConnectivityMonitor* connection = monitor.get();
        ConnectivityService connectivity(std::move(monitor));
        connectivity.initialize();
        fixture->app.harness->app().followConnectivity(connectivity);

        BookContentView* view = openReader();
        QVERIFY(view);
        fixture->proxy->add(FaultRule::answer("PUT", kSavePath, 503, R"({"message":"sibuk"})"));
        press(view->nextSpreadButton()); // from page 3 to page 5
        // Waits for the provider to take the refused save as a place not saved before leaving the
        // reader.
        QTRY_VERIFY_WITH_TIMEOUT(books().hasPlaceNotSaved(), 10000);
        press(view->appBar()->leadingButton());
        // Opens the book page, so that last-read cards are built there as well as on home.
        auto* page = fixture->open<MainBookView>(AppRoutes::book);
        QVERIFY(page);
        QVERIFY(waitClientQuiet(
            [this] { return !books().isLoading() && !books().debounceTimer().isActive(); }));
        QWidget* window = page->window();
        // The expected line is built from the card's own total page count, so it does not depend
        // on how that count is worked out.
        const QString movedTo = QStringLiteral("Halaman 5 dari %1")
                                    .arg(LastReadCard::totalPagesOf(
                                        findVisible<LastReadCard>(page, "Struktur Data")->book()));
        QTRY_VERIFY(everyCardOfBookTwoShows(window, movedTo));
        QVERIFY(books().hasPlaceNotSaved());
        QCOMPARE(fixture->log->count("PUT", kSavePath), 0);

        // With the rules cleared, the next save passes straight through the proxy.
        fixture->proxy->clearRules();
        switch (back) {
        case ServiceBack::RequestSucceeds:
            awaitTask(books().fetchBookCategories());
            break;
        case ServiceBack::ConnectionReturns:
            // Going to None and then to Wifi makes the monitor report a change back to a
            // connection.
            connection->setKinds({ConnectionKind::None});
            connection->setKinds({ConnectionKind::Wifi});
            break;
        }
        // Exactly one save reaches the log once the service is back, and then the provider holds
        // no unsaved progress.
        QTRY_COMPARE_WITH_TIMEOUT(fixture->log->count("PUT", kSavePath), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!books().hasUnsavedProgress(), 10000);
        QTRY_VERIFY(!connectivity.isDialogShowing());
        QTRY_VERIFY(everyCardOfBookTwoShows(window, movedTo));
        // The stored session of book 2 ends at page 5, the page moved to.
        for (const BookReadSessionModel& session : books().bookReadSessions()) {
            if (session.bookId == QLatin1String("2")) {
                QCOMPARE(session.currentPageNumber, 5);
            }
        }
    }

    // With no fault rule, one move and leaving send one save and show no notice.
    void aSavedPlaceSaysNothing() {
        BookContentView* view = openReader();
        QVERIFY(view);
        press(view->nextSpreadButton());
        QTRY_VERIFY_WITH_TIMEOUT(!books().debounceTimer().isActive(), 5000);
        press(view->appBar()->leadingButton());
        QTRY_VERIFY_WITH_TIMEOUT(!books().hasUnsavedProgress(), 10000);
        QCOMPARE(fixture->log->count("PUT", kSavePath), 1);
        QCOMPARE(snackText(), QString());
    }
};

QTEST_MAIN(ReadingPlaceNoticeTest)
#include "tst_reading_place_notice.moc"
