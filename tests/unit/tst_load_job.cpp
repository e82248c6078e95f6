#include "core/async/fire_and_forget.h"
#include "core/async/wakeup.h"
#include "core/errors/app_exception.h"
#include "presentation/providers/load_job.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace velora;

namespace {

// A state object with one load whose request waits until the test answers it.
class Owner : public ChangeNotifier {
public:
    explicit Owner(const ApiClient* client)
        : job(*this, client) {}
    LoadJob<QString> job;
};

// One request held open: the test ends it with a value or a failure.
struct HeldRequest {
    Wakeup wakeup;
    std::optional<QString> answer;
    std::optional<QString> failure;

    void answerWith(const QString& value) {
        answer = value;
        wakeup.wake();
    }
    void failWith(const QString& text) {
        failure = text;
        wakeup.wake();
    }
};

QCoro::Task<QString> waitFor(std::shared_ptr<HeldRequest> held) {
    co_await held->wakeup;
    if (held->failure) {
        throw AppException(*held->failure);
    }
    co_return held->answer.value_or(QString());
}

void startLoad(Owner& owner, std::shared_ptr<HeldRequest> held) {
    fireAndForget(owner.job.load(
        [held] { return waitFor(held); },
        [](const std::exception& error) { return QString::fromUtf8(error.what()); }));
}

// What happens between a run's start and its end.
enum class Meanwhile { Nothing, NewerRun, Reset, SessionEnds, SessionChanges };

} // namespace

Q_DECLARE_METATYPE(Meanwhile)

class LoadJobTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiClient> client;

private Q_SLOTS:
    void init() {
        client = std::make_unique<ApiClient>(
            ApiClientOptions{QStringLiteral("http://127.0.0.1:9"), QStringLiteral("key")});
        client->setToken(QStringLiteral("first"));
    }

    // A run's result lands only while the run is the newest under the same session; its
    // failure also when the session only ended (that failure may have ended it).
    void aResultLandsOnlyWhileCurrent_data() {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("lands");
        QTest::newRow("value, nothing") << Meanwhile::Nothing << false << true;
        QTest::newRow("value, newer run") << Meanwhile::NewerRun << false << false;
        QTest::newRow("value, reset") << Meanwhile::Reset << false << false;
        QTest::newRow("value, session ended") << Meanwhile::SessionEnds << false << false;
        QTest::newRow("value, other session") << Meanwhile::SessionChanges << false << false;
        QTest::newRow("failure, nothing") << Meanwhile::Nothing << true << true;
        QTest::newRow("failure, newer run") << Meanwhile::NewerRun << true << false;
        QTest::newRow("failure, session ended") << Meanwhile::SessionEnds << true << true;
        QTest::newRow("failure, other session") << Meanwhile::SessionChanges << true << false;
    }
    void aResultLandsOnlyWhileCurrent() {
        QFETCH(Meanwhile, meanwhile);
        QFETCH(bool, fails);
        QFETCH(bool, lands);
        Owner owner(client.get());
        auto first = std::make_shared<HeldRequest>();
        auto newer = std::make_shared<HeldRequest>();
        startLoad(owner, first);
        QVERIFY(owner.job.isLoading());
        switch (meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::NewerRun:
            startLoad(owner, newer);
            break;
        case Meanwhile::Reset:
            owner.job.reset();
            break;
        case Meanwhile::SessionEnds:
            client->clearToken();
            break;
        case Meanwhile::SessionChanges:
            client->setToken(QStringLiteral("second"));
            break;
        }
        if (fails) {
            first->failWith(QStringLiteral("Gagal"));
        } else {
            first->answerWith(QStringLiteral("old"));
        }
        // The newer run is still under way; every other load has ended.
        const bool newerUnderWay = meanwhile == Meanwhile::NewerRun;
        QTRY_COMPARE(owner.job.isLoading(), newerUnderWay);
        QCOMPARE(owner.job.value(), QString(lands && !fails ? "old" : ""));
        QCOMPARE(owner.job.error(),
                 lands && fails ? std::optional<QString>(QStringLiteral("Gagal")) : std::nullopt);
        if (newerUnderWay) {
            newer->answerWith(QStringLiteral("new"));
            QTRY_VERIFY(!owner.job.isLoading());
            QCOMPARE(owner.job.value(), QStringLiteral("new"));
        }
    }

    // The owner may go away while a request is under way: the run then touches nothing of it.
    void anOrphanedRunTouchesNothing() {
        auto owner = std::make_unique<Owner>(client.get());
        auto held = std::make_shared<HeldRequest>();
        std::optional<bool> landed;
        fireAndForget([](Owner& job, std::shared_ptr<HeldRequest> request,
                         std::optional<bool>& outcome) -> QCoro::Task<void> {
            LoadJob<QString>& load = job.job;
            QCoro::Task<bool> loading = load.load(
                [request] { return waitFor(request); },
                [](const std::exception& error) { return QString::fromUtf8(error.what()); });
            outcome = co_await std::move(loading);
        }(*owner, held, landed));
        owner.reset();
        held->answerWith(QStringLiteral("late"));
        QTRY_VERIFY(landed.has_value());
        QVERIFY(!*landed);
    }

    // The owner is told of a change only when the load's state or value changed.
    void theOwnerIsToldOnlyOfChanges() {
        Owner owner(client.get());
        QSignalSpy changes(&owner, &ChangeNotifier::changed);
        auto first = std::make_shared<HeldRequest>();
        startLoad(owner, first);
        QCOMPARE(changes.count(), 1); // loading
        first->answerWith(QStringLiteral("same"));
        QTRY_COMPARE(changes.count(), 2); // loaded, with a value
        auto again = std::make_shared<HeldRequest>();
        startLoad(owner, again);
        QCOMPARE(changes.count(), 3); // loading again
        again->answerWith(QStringLiteral("same"));
        QTRY_VERIFY(!owner.job.isLoading());
        QCOMPARE(changes.count(), 4); // loaded, value unchanged: the loading flag changed
        owner.job.setValue(QStringLiteral("same"));
        QCOMPARE(changes.count(), 4);
        owner.job.setValue(QStringLiteral("edited"));
        QCOMPARE(changes.count(), 5);
    }

    // A run dropped without an outcome (an early return, an exception) ends its load.
    void aDroppedRunEndsItsLoad() {
        Owner owner(client.get());
        {
            LoadRun run = owner.job.begin();
            QVERIFY(owner.job.isLoading());
        }
        QVERIFY(!owner.job.isLoading());
        QVERIFY(!owner.job.state().hasSucceeded());
        QVERIFY(!owner.job.state().hasFailed());
    }
};

QTEST_GUILESS_MAIN(LoadJobTest)
#include "tst_load_job.moc"
