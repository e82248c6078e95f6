#include "core/storage/preferences.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/unsaved_reading_places.h"
#include "support/await_task.h"
#include "support/book_pages_fixture.h"
#include "support/fault_proxy.h"

#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

const QString kBook = QStringLiteral("2");
const QString kSavePath =
    QStringLiteral("/api/book-read-session/update/637400b1-bf3d-5875-ba40-305f0113112d");

} // namespace

// The reading place is written in order and confirmed: one save at a time, the newest place
// wins, a save without an answer leaves the place unknown, and a place that could not be saved
// is kept, also across a sign-in, until the service holds it.
class ReadingProgressTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BookPagesFixture> fixture;

    BookProvider& books() { return fixture->books(); }
    FaultProxy& proxy() { return *fixture->proxy; }

    // The book open in the reader at its saved spread (page 3 on the service).
    void openBook() {
        awaitTask(books().loadBookData(kBook));
        QCOMPARE(books().currentPageIndex(), 2);
        for (const BookModel& book : books().books()) {
            if (book.bookId == kBook) {
                books().setActiveBook(book);
            }
        }
    }

    // Moves to the spread at `position` and waits until its save has been sent.
    void moveAndSave(int position) {
        books().goToPage(position);
        QTRY_VERIFY_WITH_TIMEOUT(!books().debounceTimer().isActive(), 5000);
    }

    qint64 storedPage() {
        const QString userId = fixture->app.harness->auth().user()->userId;
        awaitTask(books().fetchBookReadSessions(userId));
        for (const BookReadSessionModel& session : books().bookReadSessions()) {
            if (session.bookId == kBook) {
                return session.currentPageNumber;
            }
        }
        return -1;
    }

private Q_SLOTS:
    void init() {
        fixture = std::make_unique<BookPagesFixture>();
        fixture->throughProxy = true;
        QString error;
        QVERIFY2(fixture->signIn(SignInFixture::kCompleteUser, &error), qPrintable(error));
        openBook();
    }

    void cleanup() { fixture.reset(); }

    // The service applied the save but its answer was lost: going back to the page the local
    // copy still shows is sent, not skipped as unchanged.
    void aSaveWithoutAnswerLeavesThePlaceUnknown() {
        proxy().add(FaultRule::dropReply("PUT", kSavePath).once());
        moveAndSave(4);
        QTRY_VERIFY_WITH_TIMEOUT(books().hasPlaceNotSaved(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(fixture->log->count("PUT", kSavePath), 1, 10000);

        moveAndSave(2);
        QTRY_VERIFY_WITH_TIMEOUT(!books().hasUnsavedProgress(), 10000);
        QCOMPARE(fixture->log->count("PUT", kSavePath), 2);
        QCOMPARE(storedPage(), 3);
    }

    // While a save is on its way, later moves wait for it; then only the newest is sent.
    void oneSaveAtATimeAndTheNewestWins() {
        proxy().add(FaultRule::holdRequest("PUT", kSavePath).once());
        moveAndSave(4);
        QTRY_COMPARE_WITH_TIMEOUT(proxy().heldRequestCount(), 1, 10000);
        moveAndSave(0);
        moveAndSave(2);
        moveAndSave(0);
        QCOMPARE(proxy().requestCount("PUT", kSavePath), 1);

        proxy().releaseRequests();
        QTRY_VERIFY_WITH_TIMEOUT(!books().hasUnsavedProgress(), 10000);
        QCOMPARE(proxy().requestCount("PUT", kSavePath), 2);
        QCOMPARE(storedPage(), 1);
    }

    // A save is never sent twice by the client: a second copy could land after a later save.
    void aLostSaveIsNotRepeatedByTheClient() {
        proxy().add(FaultRule::closeAtOnce("PUT", kSavePath).once());
        moveAndSave(4);
        QTRY_VERIFY_WITH_TIMEOUT(books().hasPlaceNotSaved(), 10000);
        QCOMPARE(proxy().requestCount("PUT", kSavePath), 1);
    }

    // A place that could not be saved stays on disk; the next start sends it.
    void aPlaceNotSavedIsSentAtTheNextStart() {
        const int refusing =
            proxy().add(FaultRule::answer("PUT", kSavePath, 503, R"({"message":"sibuk"})"));
        moveAndSave(4);
        QTRY_VERIFY_WITH_TIMEOUT(books().hasPlaceNotSaved(), 10000);
        awaitTask(books().flushPendingProgress());
        QVERIFY(books().hasPlaceNotSaved());
        QVERIFY(Preferences::instance()
                    .getString(UnsavedReadingPlaces::kPreferenceKey)
                    .value_or(QString())
                    .contains(QStringLiteral("\"2\":5")));
        QVERIFY(proxy().ruleMatchCount(refusing) >= 2);

        // The program quits and starts again, signed in from its stored session.
        proxy().clearRules();
        fixture->app.harness->restart();
        QTRY_COMPARE_WITH_TIMEOUT(fixture->log->count("PUT", kSavePath), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!books().hasUnsavedProgress(), 10000);
        QCOMPARE(storedPage(), 5);
        QVERIFY(!Preferences::instance().getString(UnsavedReadingPlaces::kPreferenceKey));
    }
};

QTEST_MAIN(ReadingProgressTest)
#include "tst_reading_progress.moc"
