#include "core/async/fire_and_forget.h"
#include "presentation/providers/book_provider.h"
#include "support/await_task.h"
#include "support/book_pages_fixture.h"
#include "support/fault_proxy.h"

#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

// The job whose reply is held.
enum class Job { Books, Sessions, Reader };

void start(Job job, BookProvider& books, const QString& userId) {
    switch (job) {
    case Job::Books:
        fireAndForget(books.fetchBooks());
        break;
    case Job::Sessions:
        fireAndForget(books.fetchBookReadSessions(userId));
        break;
    case Job::Reader:
        fireAndForget(books.loadBookData(QStringLiteral("1")));
        break;
    }
}

const LoadState& loadOf(Job job, const BookProvider& books) {
    switch (job) {
    case Job::Books:
        return books.booksLoad();
    case Job::Sessions:
        return books.readSessionsLoad();
    case Job::Reader:
        break;
    }
    return books.readerLoad();
}

} // namespace

Q_DECLARE_METATYPE(Job)

// The jobs of the book state object each keep their own loading state: one job's load ending
// never ends another's, and the object is loading while any of them is.
class BookJobsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BookPagesFixture> fixture;

private Q_SLOTS:
    void init() {
        fixture = std::make_unique<BookPagesFixture>();
        fixture->throughProxy = true;
        QString error;
        QVERIFY2(fixture->signIn(SignInFixture::kCompleteUser, &error), qPrintable(error));
    }

    void cleanup() { fixture.reset(); }

    void aLoadStaysUnderWayUntilItsOwnLastReply_data() {
        QTest::addColumn<QString>("heldPath");
        QTest::addColumn<Job>("job");
        // fetchBooks awaits the categories first: their end must not end the book load.
        QTest::newRow("books after the categories") << "/api/book/findByMajorId/*" << Job::Books;
        QTest::newRow("sessions while the catalogue loads")
            << "/api/book-read-session/findByUserId/*" << Job::Sessions;
        QTest::newRow("reader while the catalogue loads")
            << "/api/main-content/findByBookId/*" << Job::Reader;
    }

    void aLoadStaysUnderWayUntilItsOwnLastReply() {
        QFETCH(QString, heldPath);
        QFETCH(Job, job);
        BookProvider& books = fixture->books();
        const QString userId = fixture->app.harness->auth().user()->userId;
        FaultProxy& proxy = *fixture->proxy;
        proxy.add(FaultRule::holdReply("GET", heldPath).once());

        start(job, books, userId);
        QTRY_COMPARE_WITH_TIMEOUT(proxy.heldReplyCount(), 1, 10000);
        // Another load starts and ends while the held one waits for its reply.
        awaitTask(books.fetchBookCategories());
        QVERIFY(!books.categoriesLoad().isLoading());
        QVERIFY(loadOf(job, books).isLoading());
        QVERIFY(books.isLoading());

        proxy.releaseReplies();
        QTRY_VERIFY_WITH_TIMEOUT(!loadOf(job, books).isLoading(), 10000);
        QVERIFY(loadOf(job, books).hasSucceeded());
        QTRY_VERIFY_WITH_TIMEOUT(!books.isLoading(), 10000);
    }
};

QTEST_MAIN(BookJobsTest)
#include "tst_book_jobs.moc"
