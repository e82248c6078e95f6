#include "core/async/fire_and_forget.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/book_provider.h"
#include "support/await_task.h"
#include "support/book_pages_fixture.h"
#include "support/client_requests.h"
#include "support/fault_proxy.h"

#include <QTest>
#include <memory>

using namespace velora;
using namespace velora::test;

namespace {

// The job whose reply is held.
enum class Job { Categories, Books, Sessions, Reader, SessionStart };

// What happens while the reply is held.
enum class Meanwhile { SignOut, OtherBookOpened, ProviderGone };

QCoro::Task<void> run(Job job, BookProvider& books, const QString& userId) {
    switch (job) {
    case Job::Categories:
        return books.fetchBookCategories();
    case Job::Books:
        return books.fetchBooks();
    case Job::Sessions:
        return books.fetchBookReadSessions(userId);
    case Job::Reader:
        return books.loadBookData(QStringLiteral("1"));
    case Job::SessionStart:
        break;
    }
    return books.startOrResumeBookSession(QStringLiteral("1"));
}

void start(Job job, BookProvider& books, const QString& userId) {
    fireAndForget(run(job, books, userId));
}

// Runs `task` to its end, failed or not, and says so in `ended`.
QCoro::Task<void> runToEnd(QCoro::Task<void> task, std::shared_ptr<bool> ended) {
    try {
        co_await std::move(task);
    } catch (const std::exception&) {
        // A start cut off by its provider's end fails; only the end counts here.
    }
    *ended = true;
}

const LoadState& loadOf(Job job, const BookProvider& books) {
    switch (job) {
    case Job::Categories:
        return books.categoriesLoad();
    case Job::Books:
        return books.booksLoad();
    case Job::Sessions:
    case Job::SessionStart:
        return books.readSessionsLoad();
    case Job::Reader:
        break;
    }
    return books.readerLoad();
}

} // namespace

Q_DECLARE_METATYPE(Job)
Q_DECLARE_METATYPE(Meanwhile)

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

    // A reply that comes back once it no longer belongs to the state is dropped: after a
    // sign-out, after a newer load of the same job, and once the state object is gone (then
    // nothing of it is touched).
    void aLateReplyIsDropped_data() {
        QTest::addColumn<QString>("heldPath");
        QTest::addColumn<Job>("job");
        QTest::addColumn<Meanwhile>("meanwhile");
        const QString categories = QStringLiteral("/api/book-category/getAll");
        const QString books = QStringLiteral("/api/book/findByMajorId/*");
        const QString sessions = QStringLiteral("/api/book-read-session/findByUserId/*");
        const QString pages = QStringLiteral("/api/main-content/findByBookId/1");
        QTest::newRow("categories after a sign-out")
            << categories << Job::Categories << Meanwhile::SignOut;
        QTest::newRow("books after a sign-out") << books << Job::Books << Meanwhile::SignOut;
        QTest::newRow("sessions after a sign-out")
            << sessions << Job::Sessions << Meanwhile::SignOut;
        QTest::newRow("a book after another was opened")
            << pages << Job::Reader << Meanwhile::OtherBookOpened;
        QTest::newRow("categories, provider gone")
            << categories << Job::Categories << Meanwhile::ProviderGone;
        QTest::newRow("books, provider gone") << books << Job::Books << Meanwhile::ProviderGone;
        QTest::newRow("sessions, provider gone")
            << sessions << Job::Sessions << Meanwhile::ProviderGone;
        QTest::newRow("a book, provider gone") << pages << Job::Reader << Meanwhile::ProviderGone;
        QTest::newRow("a session start, provider gone")
            << sessions << Job::SessionStart << Meanwhile::ProviderGone;
    }
    void aLateReplyIsDropped() {
        QFETCH(QString, heldPath);
        QFETCH(Job, job);
        QFETCH(Meanwhile, meanwhile);
        AuthProvider& auth = fixture->app.harness->auth();
        const QString userId = auth.user()->userId;
        // The provider that goes away is one of the test's own, over the same session.
        std::unique_ptr<BookProvider> own;
        BookProvider* books = &fixture->books();
        if (meanwhile == Meanwhile::ProviderGone) {
            own = std::make_unique<BookProvider>(
                fixture->app.harness->state().read<BookRepository>(), auth);
            books = own.get();
        }
        FaultProxy& proxy = *fixture->proxy;
        proxy.add(FaultRule::holdReply("GET", heldPath).once());
        const auto ended = std::make_shared<bool>(false);
        fireAndForget(runToEnd(run(job, *books, userId), ended));
        QTRY_COMPARE_WITH_TIMEOUT(proxy.heldReplyCount(), 1, 10000);

        switch (meanwhile) {
        case Meanwhile::SignOut:
            awaitTask(auth.logoutGoogle(fixture->navigator().topPage(), false));
            break;
        case Meanwhile::OtherBookOpened:
            awaitTask(books->loadBookData(QStringLiteral("2")));
            // The older load no longer counts as under way.
            QVERIFY(!books->isLoading());
            break;
        case Meanwhile::ProviderGone:
            own.reset();
            break;
        }
        proxy.releaseReplies();
        QTRY_VERIFY_WITH_TIMEOUT(*ended, 10000);
        QVERIFY(waitClientQuiet());

        switch (meanwhile) {
        case Meanwhile::SignOut:
            QVERIFY(books->bookCategories().isEmpty());
            QVERIFY(books->books().isEmpty());
            QVERIFY(books->bookReadSessions().isEmpty());
            QVERIFY(!books->isLoading());
            break;
        case Meanwhile::OtherBookOpened:
            QVERIFY(!books->bookContents().isEmpty());
            for (const BookContentModel& page : books->bookContents()) {
                QCOMPARE(page.bookId, QStringLiteral("2"));
            }
            QVERIFY(!books->isLoading());
            break;
        case Meanwhile::ProviderGone:
            break;
        }
    }
};

QTEST_MAIN(BookJobsTest)
#include "tst_book_jobs.moc"
