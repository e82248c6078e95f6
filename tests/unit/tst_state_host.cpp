/*
 * Checks StateHost, which builds each registered entry from its factory only when the entry is
 * first read. Entries come in three kinds: plain ones, observable ones that notify their
 * listeners, and dependents whose rule runs whenever the entry they follow changes. Each test
 * makes its own host. Repeated reads return the same object. Reading an unregistered entry, or
 * registering one a second time, throws std::logic_error.
 */
#include "core/ui/change_notifier.h"
#include "core/ui/state_host.h"

#include <QTest>

using namespace velora;

namespace {

struct Repository {
    int id = 0;
};

class Session : public ChangeNotifier {
public:
    // Runs the session's listeners, so a test can fire the dependents' rules whenever it needs to.
    void change() { notifyListeners(); }
};

class Follower : public ChangeNotifier {
public:
    // Raised by the rule given at registration, so a test can count how often that rule ran.
    int updates = 0;
};

class SecondFollower : public ChangeNotifier {
public:
    int updates = 0;
};

} // namespace

class StateHostTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entriesAreCreatedAtFirstReadOnly() {
        StateHost host;
        int created = 0;
        host.registerPlain<Repository>([&](StateHost&) {
            ++created;
            return std::make_unique<Repository>(Repository{7});
        });
        QVERIFY(!host.isCreated<Repository>());
        QCOMPARE(created, 0);
        QCOMPARE(host.read<Repository>().id, 7);
        // Both reads give the same address, so the host keeps the one object it built.
        QCOMPARE(&host.read<Repository>(), &host.read<Repository>());
        // Three reads above and still one factory call: only the first read creates the entry.
        QCOMPARE(created, 1);
    }

    void dependentRunsItsRuleAfterCreationAndOnEveryChange() {
        StateHost host;
        host.registerObservable<Session>([](StateHost&) { return std::make_unique<Session>(); });
        host.registerDependent<Follower, Session>(
            [](StateHost&) { return std::make_unique<Follower>(); },
            [](Follower& follower, StateHost&) { ++follower.updates; });
        host.registerDependent<SecondFollower, Session>(
            [](StateHost&) { return std::make_unique<SecondFollower>(); },
            [](SecondFollower& follower, StateHost&) { ++follower.updates; });

        Session& session = host.read<Session>();
        // This change comes before Follower exists. Follower's count is 1 below, so this change
        // reached no rule and that single run comes from creation.
        session.change(); // nobody follows yet
        Follower& follower = host.read<Follower>();
        QCOMPARE(follower.updates, 1);
        session.change();
        session.change();
        // 1 run from creation plus 2 changes makes 3.
        QCOMPARE(follower.updates, 3);
        // An entry that was never read stays uncreated when the session changes.
        QVERIFY(!host.isCreated<SecondFollower>());
    }

    void readingADependentCreatesItsDependencies() {
        StateHost host;
        host.registerObservable<Session>([](StateHost&) { return std::make_unique<Session>(); });
        host.registerDependent<Follower, Session>(
            [](StateHost&) { return std::make_unique<Follower>(); }, [](Follower&, StateHost&) {});
        host.read<Follower>();
        // The Session factory runs as part of building Follower, with no read of Session by the
        // test.
        QVERIFY(host.isCreated<Session>());
    }

    void unregisteredAndDuplicateEntriesAreRefused() {
        StateHost host;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, host.read<Repository>());
        host.registerPlain<Repository>([](StateHost&) { return std::make_unique<Repository>(); });
        QVERIFY_THROWS_EXCEPTION(std::logic_error, host.registerPlain<Repository>([](StateHost&) {
            return std::make_unique<Repository>();
        }));
    }
};

QTEST_GUILESS_MAIN(StateHostTest)
#include "tst_state_host.moc"
