/*
 * Exercises two kinds of coroutine wait. A Wakeup is co_awaited until wake() or end() lets it go.
 * The owner-bound waits sleepWhileAlive and awaitSignalWithin give true when they end by signal or
 * by time limit, and false when their owner object is destroyed. Each test starts a coroutine that
 * runs at once up to its first suspension and discards its task. It then watches a counter or
 * optional that the coroutine writes after resuming, checking when the resumption happens and that
 * it happens only once.
 */
#include "core/async/signal_wait.h"
#include "core/async/wakeup.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <optional>

using namespace velora;
using namespace std::chrono_literals;

namespace {

class Emitter : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void happened();
};

QCoro::Task<> waitOn(Wakeup& wakeup, int& resumed) {
    co_await wakeup;
    ++resumed;
}

QCoro::Task<> waitForSignal(Emitter* emitter, std::chrono::milliseconds limit,
                            std::optional<bool>& ownerStayed) {
    ownerStayed = co_await awaitSignalWithin(emitter, &Emitter::happened, limit);
}

} // namespace

class AsyncWaitsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wakeResumesFromTheEventLoopAndEndAtOnce_data() {
        QTest::addColumn<bool>("wake");
        QTest::addColumn<bool>("end");
        QTest::newRow("woken") << true << false;
        QTest::newRow("ended") << false << true;
        QTest::newRow("woken, then ended before the loop turns") << true << true;
    }

    // wake() defers the resumption to a later event-loop turn, while end() resumes at once. In the
    // third row the final processEvents shows that no second resumption follows the earlier wake.
    void wakeResumesFromTheEventLoopAndEndAtOnce() {
        QFETCH(bool, wake);
        QFETCH(bool, end);
        Wakeup wakeup;
        int resumed = 0;
        waitOn(wakeup, resumed);
        QCOMPARE(resumed, 0);
        if (wake) {
            wakeup.wake();
            QCOMPARE(resumed, 0); // never inside the caller's own stack
        }
        if (end) {
            wakeup.end();
            QCOMPARE(resumed, 1);
        }
        QTRY_COMPARE(resumed, 1);
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 1);
    }

    void sleepEndsEarlyWhenItsOwnerGoes() {
        auto owner = std::make_unique<QObject>();
        std::optional<bool> ownerStayed;
        [](QObject* o, std::optional<bool>& out) -> QCoro::Task<> {
            out = co_await sleepWhileAlive(o, 1h);
        }(owner.get(), ownerStayed);
        QVERIFY(!ownerStayed);
        owner.reset();
        QVERIFY(ownerStayed.has_value());
        QVERIFY(!*ownerStayed);
    }

    // A wake given before anyone waits is kept, so the wait passes without suspending.
    void aWakeBeforeTheWaitLetsItPass() {
        Wakeup wakeup;
        wakeup.wake();
        int resumed = 0;
        waitOn(wakeup, resumed);
        QCOMPARE(resumed, 1);
    }

    void signalWaitEndsOnSignalLimitOrOwnerGone_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("signal") << "signal";
        QTest::newRow("limit") << "limit";
        QTest::newRow("owner gone") << "gone";
    }

    void signalWaitEndsOnSignalLimitOrOwnerGone() {
        QFETCH(QString, how);
        auto emitter = std::make_unique<Emitter>();
        std::optional<bool> ownerStayed;
        // Only the limit row uses 1 ms. The others use an hour, so nothing but the signal or the
        // owner's destruction can end the wait in time.
        waitForSignal(emitter.get(), how == "limit" ? 1ms : 1h, ownerStayed);
        QVERIFY(!ownerStayed);
        if (how == "signal") {
            Q_EMIT emitter->happened();
            QTRY_VERIFY(ownerStayed.has_value());
            QVERIFY(*ownerStayed);
        } else if (how == "limit") {
            QTRY_VERIFY(ownerStayed.has_value());
            QVERIFY(*ownerStayed);
        } else {
            // No event loop may turn after an owner goes: the wait has ended when it is gone.
            emitter.reset();
            QVERIFY(ownerStayed.has_value());
            QVERIFY(!*ownerStayed);
        }
    }
};

QTEST_MAIN(AsyncWaitsTest)
#include "tst_async_waits.moc"
