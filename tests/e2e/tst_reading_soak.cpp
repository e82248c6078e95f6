#include "core/async/fire_and_forget.h"
#include "presentation/providers/book_provider.h"
#include "support/await_task.h"
#include "support/book_pages_fixture.h"
#include "support/fault_proxy.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

const QString kSavePath = QStringLiteral("/api/book-read-session/update/*");
constexpr int kStepsPerSeed = 14;

int soakSeeds() {
    bool ok = false;
    const int seeds = qEnvironmentVariableIntValue("VELORA_SOAK_SEEDS", &ok);
    return ok && seeds > 0 ? seeds : 3;
}

} // namespace

// The reading place under random faults on its saves: whatever the service went through, once
// it answers again it holds the last page the student moved to in every book. The short run
// (3 seeds) runs with the suite; VELORA_SOAK_SEEDS=30 (scripts/soak.sh) runs the long one.
class ReadingSoakTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BookPagesFixture> fixture;

    BookProvider& books() { return fixture->books(); }

    BookModel bookWithId(const QString& id) {
        for (const BookModel& book : books().books()) {
            if (book.bookId == id) {
                return book;
            }
        }
        return {};
    }

    void open(const QString& bookId) {
        awaitTask(books().loadBookData(bookId));
        QVERIFY2(!books().bookContents().isEmpty(), qPrintable(bookId));
        books().setActiveBook(bookWithId(bookId));
    }

private Q_SLOTS:
    void cleanup() { fixture.reset(); }

    void theServiceEndsWithTheLastPlace_data() {
        QTest::addColumn<quint32>("seed");
        for (int seed = 1; seed <= soakSeeds(); ++seed) {
            QTest::addRow("seed %d", seed) << quint32(seed);
        }
    }

    void theServiceEndsWithTheLastPlace() {
        QFETCH(quint32, seed);
        fixture = std::make_unique<BookPagesFixture>();
        fixture->throughProxy = true;
        QString error;
        QVERIFY2(fixture->signIn(SignInFixture::kCompleteUser, &error), qPrintable(error));
        const QStringList bookIds{QStringLiteral("2"), QStringLiteral("1")};
        // Book 1 has no session yet: it is started before the faults begin.
        awaitTask(books().startOrResumeBookSession(bookIds.at(1)));

        // Each save draws: passes 55%, delayed 0.2-3 s 15%, reply lost after the service
        // applied it 10%, 503 10%, closed before it arrives 10%.
        RandomFaults faults;
        faults.seed = seed;
        const int faultRule = fixture->proxy->add(FaultRule::random("PUT", kSavePath, faults));
        QRandomGenerator random(seed);
        QHash<QString, qint64> expected;
        QString openBook = bookIds.at(random.bounded(2));
        open(openBook);
        for (int step = 0; step < kStepsPerSeed; ++step) {
            const int draw = static_cast<int>(random.bounded(100));
            if (draw < 12) {
                // Leaving the reader, then opening a book again.
                awaitTask(books().flushPendingProgress());
                openBook = bookIds.at(random.bounded(2));
                open(openBook);
                continue;
            }
            const int spreads = static_cast<int>((books().bookContents().size() + 1) / 2);
            int target = books().currentPageIndex();
            while (target == books().currentPageIndex()) {
                target = 2 * static_cast<int>(random.bounded(spreads));
            }
            books().goToPage(target);
            expected.insert(openBook, target + 1);
            if (draw < 55) {
                // Reading a while: the save goes out.
                QTRY_VERIFY_WITH_TIMEOUT(!books().debounceTimer().isActive(), 5000);
            }
        }

        // The service answers again: what is owed goes out at the next chances.
        const QStringList drawn = fixture->proxy->randomDraws(faultRule);
        fixture->proxy->clearRules();
        for (int chance = 0; chance < 5 && books().hasUnsavedProgress(); ++chance) {
            awaitTask(books().flushPendingProgress(5000));
        }
        QVERIFY(!books().hasUnsavedProgress());
        const QString userId = fixture->app.harness->auth().user()->userId;
        awaitTask(books().fetchBookReadSessions(userId));
        QVERIFY(books().readSessionsLoad().hasSucceeded());
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            qint64 stored = -1;
            for (const BookReadSessionModel& session : books().bookReadSessions()) {
                if (session.bookId == it.key()) {
                    stored = session.currentPageNumber;
                }
            }
            QVERIFY2(stored == it.value(), qPrintable(QStringLiteral("seed %1: book %2 stored %3, "
                                                                     "the student left it at %4")
                                                          .arg(seed)
                                                          .arg(it.key())
                                                          .arg(stored)
                                                          .arg(it.value()) +
                                                      QStringLiteral("; saves drew: ") +
                                                      drawn.join(QStringLiteral(", "))));
        }
    }
};

QTEST_MAIN(ReadingSoakTest)
#include "tst_reading_soak.moc"
