// The contributor state object: the load at creation, failure texts, details, the name filter,
// the teams, and that a change of session leaves it alone.
#include "app_state.h"
#include "core/async/wakeup.h"
#include "core/network/api_client.h"
#include "core/storage/data_folder.h"
#include "core/storage/preferences.h"
#include "core/ui/app_scope.h"
#include "data/models/record_read_error.h"
#include "data/repositories/contributor_repository_impl.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/providers/media_provider.h"
#include "support/await_task.h"
#include "support/client_requests.h"
#include "support/fake_contributor_repository.h"
#include "support/fault_proxy.h"
#include "support/session_states.h"
#include "support/task_probe.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velora;
using velora::test::FakeContributorRepository;

namespace {

// Tests ContributorProvider against fake repositories and against a real repository behind a local
// HTTP server. The first load starts when the provider is constructed. A failed reload keeps the
// old list and sets a message. Detail records change only when a reply arrives that is still
// current. Name search and team lookup filter without touching the list. In the state host the
// provider sits right after its repository and survives a sign-out. The helpers build models by id
// and turn lists into id lists, so checks compare plain strings. loadedProvider waits out the load
// started at construction, so tests that use it begin from a provider that has finished loading.
ContributorModel contributor(const QString& id, const QString& name, const QString& type) {
    ContributorModel model;
    model.bookContributorId = id;
    model.fullName = name;
    model.bookContributorType = type;
    return model;
}

// Five contributors with ids 1 to 5. The team types differ in letter case ("lecturer" and
// "Lecturer") so the team test can show case-insensitive matching. Id 4 has an empty name: an
// empty query still lists it, but no letters ever match it.
QList<ContributorModel> demoContributors() {
    return {contributor("1", "Siti Aminah", "lecturer"),
            contributor("2", "Hendra Saputra", "Lecturer"),
            contributor("3", "Dewi Lestari", "velora"), contributor("4", "", "velora"),
            contributor("5", "Rina Mitra", "partner")};
}

// Only the id is set, because the tests compare details by id alone.
ContributorDetailModel detail(const QString& id) {
    ContributorDetailModel model;
    model.bookContributorDetailId = id;
    return model;
}

// Keeps the list order, so a comparison against a QStringList checks order as well as membership.
QStringList idsOf(const QList<ContributorModel>& contributors) {
    QStringList ids;
    for (const ContributorModel& item : contributors) {
        ids << item.bookContributorId;
    }
    return ids;
}

QStringList idsOf(const QList<ContributorDetailModel>& details) {
    QStringList ids;
    for (const ContributorDetailModel& item : details) {
        ids << item.bookContributorDetailId;
    }
    return ids;
}

// Holds the detail load of contributor "1" until `release` is woken (then it fails when
// `fails`); every other contributor's records come at once.
class HeldDetailsRepository : public FakeContributorRepository {
public:
    Wakeup release;
    bool fails = false;
    // Only contributor "1" suspends, until release.wake(). After waking it throws if fails is set,
    // and otherwise it returns the one record "1-a" like any other id. This lets a test finish
    // other work while the reply for 1 is still pending.
    QCoro::Task<QList<ContributorDetailModel>>
    getContributorDetails(QString bookContributorId) override {
        if (bookContributorId == "1") {
            co_await release;
            if (fails) {
                throw AppException(QStringLiteral("Failed to load contributor details: late"));
            }
        }
        co_return QList<ContributorDetailModel>{detail(bookContributorId + "-a")};
    }
};

// True once `task` has ended without failing.
QCoro::Task<bool> ended(QCoro::Task<> task) {
    // Any exception thrown by task passes through here, so true is returned only when the task
    // finished without one.
    co_await std::move(task);
    co_return true;
}

// A provider over `repository` whose first load has ended.
std::unique_ptr<ContributorProvider> loadedProvider(FakeContributorRepository& repository) {
    auto provider = std::make_unique<ContributorProvider>(repository);
    // QTRY_VERIFY returns from the function it expands in when it fails. Wrapping it in a lambda
    // that returns void lets it do that while this helper returns a pointer.
    [&] { QTRY_VERIFY(!provider->isLoading()); }();
    return provider;
}

} // namespace

// m_dataDir is the temporary folder that stands in for the data folder for the whole test run.
class ContributorProviderTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;

private slots:
    // Sets up process-wide state once, before any test: the data folder is redirected to the
    // temporary directory, preferences are reset, and a global ApiClient is installed. The last
    // test replaces that client with one that points at its own server.
    void initTestCase() {
        QVERIFY(m_dataDir.isValid());
        DataFolder::setOverride(m_dataDir.path());
        Preferences::reset();
        ApiClient::install(std::make_unique<ApiClient>(
            ApiClientOptions{QStringLiteral("http://127.0.0.1:9/api/"), QStringLiteral("key")}));
    }

    void creationStartsTheLoad() {
        FakeContributorRepository repository;
        repository.onGetContributors = demoContributors;
        // The 20 ms delay keeps the load pending after the constructor returns. The checks that
        // follow therefore see exactly one repository call, the loading flag set and an empty
        // list.
        repository.delay = std::chrono::milliseconds(20);
        ContributorProvider provider(repository);
        QCOMPARE(repository.contributorCalls, 1);
        QVERIFY(provider.isLoading());
        QVERIFY(provider.contributors().isEmpty());
        // The spy is attached after construction, so it counts only what the load announces when
        // it finishes: a single change covering both the list and the loading flag.
        QSignalSpy changes(&provider, &ChangeNotifier::changed);
        QTRY_VERIFY(!provider.isLoading());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(idsOf(provider.contributors()), QStringList({"1", "2", "3", "4", "5"}));
        QVERIFY(!provider.errorMessage().has_value());
        QVERIFY(provider.contributorDetails().isEmpty());
        QCOMPARE(provider.searchQuery(), QString());
    }

    void failedLoadKeepsItsTextUntilALaterSuccess_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // The client-error row expects the AppException message to be shown unchanged. The reading
        // row expects a fixed generic text in place of the RecordReadError message.
        QTest::newRow("client error") << "client"
                                      << "Gagal memuat kontributor: Tidak dapat terhubung.";
        // Key names and JSON types mean nothing to a student.
        QTest::newRow("unreadable reply")
            << "reading"
            << "Data dari layanan tidak dapat dibaca. Coba lagi beberapa saat lagi.";
    }
    void failedLoadKeepsItsTextUntilALaterSuccess() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        FakeContributorRepository repository;
        repository.onGetContributors = demoContributors;
        // The first load succeeds, so the failure below is a reload on top of five contributors
        // that are already loaded.
        auto provider = loadedProvider(repository);

        repository.onGetContributors = [kind]() -> QList<ContributorModel> {
            if (kind == "client") {
                throw AppException(
                    QStringLiteral("Gagal memuat kontributor: Tidak dapat terhubung."));
            }
            // The record error names a JSON key. The test requires the provider to show the
            // generic text from the data row instead, not this message.
            throw RecordReadError(QStringLiteral("Data kontributor tidak valid: is_active"));
        };
        awaitTask(provider->fetchContributors()); // never fails
        // The contributors loaded before stay: a failed reload is not "nobody".
        QCOMPARE(provider->contributors().size(), 5);
        QCOMPARE(provider->errorMessage().value_or(QString()), text);
        // contributorsLoad reports the failure separately from errorMessage, and the loading flag
        // is cleared even though the load failed.
        QVERIFY(provider->contributorsLoad().hasFailed());
        QVERIFY(!provider->isLoading());

        repository.onGetContributors = demoContributors;
        // A successful reload clears the message left by the failure.
        awaitTask(provider->fetchContributors());
        QCOMPARE(provider->contributors().size(), 5);
        QVERIFY(!provider->errorMessage().has_value());
    }

    void detailsWaitForTheReplyAndFailQuietly() {
        FakeContributorRepository repository;
        repository.onGetContributors = []() -> QList<ContributorModel> {
            throw AppException(QStringLiteral("Failed to load book contributors: x"));
        };
        repository.onGetDetails = [](const QString& id) {
            return QList<ContributorDetailModel>{detail(id + "-a"), detail(id + "-b")};
        };
        auto provider = loadedProvider(repository);
        const std::optional<QString> listError = provider->errorMessage();
        QVERIFY(listError.has_value());

        awaitTask(provider->fetchContributorDetail("1"));
        QCOMPARE(idsOf(provider->contributorDetails()), QStringList({"1-a", "1-b"}));

        // A second contributor: the first one's records stay until its reply, and nothing is
        // announced before it.
        repository.delay = std::chrono::milliseconds(40);
        QSignalSpy changes(provider.get(), &ChangeNotifier::changed);
        // fireAndForget starts the load without waiting for it. isLoading staying false shows that
        // detail loads do not touch the list's loading flag.
        fireAndForget(provider->fetchContributorDetail("2"));
        QCOMPARE(changes.size(), 0);
        QVERIFY(!provider->isLoading());
        QCOMPARE(idsOf(provider->contributorDetails()), QStringList({"1-a", "1-b"}));
        QTRY_COMPARE(idsOf(provider->contributorDetails()), QStringList({"2-a", "2-b"}));
        QCOMPARE(changes.size(), 1);

        repository.onGetDetails = [](const QString&) -> QList<ContributorDetailModel> {
            throw AppException(QStringLiteral("Failed to load contributor details: x"));
        };
        repository.delay = std::chrono::milliseconds(0);
        // With no delay the failure is seen at once. A failed detail load empties the records but
        // writes no error message.
        awaitTask(provider->fetchContributorDetail("3"));
        QVERIFY(provider->contributorDetails().isEmpty());
        QCOMPARE(provider->errorMessage(), listError);
        // Each contributor was asked for exactly once and in order, so failures are not retried.
        QCOMPARE(repository.detailCalls, QStringList({"1", "2", "3"}));
    }

    void supersededDetailReplyIsDropped() {
        // Contributor 1's reply is slow; the student has gone on to contributor 2 meanwhile.
        TestHttpServer server;
        QVERIFY(server.listen());
        // The list is empty, so the only traffic that matters is the detail requests. The fallback
        // answers any other path with one record named after the last path segment, for example
        // ".../2" gives "2-a".
        server.on("GET", "/api/book-contributor/getAll",
                  TestHttpReply::json(200, QJsonObject{{"data", QJsonArray{}}}));
        server.setFallback([](const RecordedRequest& request) {
            const QString id = request.path.section('/', -1);
            const QJsonObject record{{"book_contributor_detail_id", id + "-a"},
                                     {"book_contributor_id", id}};
            return TestHttpReply::json(200, QJsonObject{{"data", QJsonArray{record}}});
        });
        velora::test::FaultProxy proxy;
        QVERIFY(proxy.start(QUrl(server.baseUrl())));
        // Only the reply for contributor 1 is held at the proxy. The request for contributor 2
        // passes straight through.
        proxy.add(velora::test::FaultRule::holdReply(
            "GET", "/api/book-contributor-detail/findByBookContributorId/1"));
        ApiClient client(ApiClientOptions{proxy.route(server.baseUrl() + "/api/"), "key"});
        ContributorRepositoryImpl repository(client);
        ContributorProvider provider(repository);
        QTRY_VERIFY(!provider.isLoading());

        bool firstDone = false;
        auto openFirst = [&]() -> QCoro::Task<> {
            co_await provider.fetchContributorDetail("1");
            firstDone = true;
        };
        QCoro::Task<> first = openFirst();
        // Waiting until the reply for 1 is held guarantees that its request left before the
        // request for 2, so 1 really is the older request.
        QTRY_COMPARE(proxy.heldReplyCount(), 1);
        awaitTask(provider.fetchContributorDetail("2"));
        QCOMPARE(provider.contributorDetailsId(), QString("2"));
        QCOMPARE(idsOf(provider.contributorDetailsOf("2")), QStringList{"2-a"});
        // Records are looked up per contributor, and nothing has been stored for 1 while its reply
        // is held.
        QVERIFY(provider.contributorDetailsOf("1").isEmpty());

        QSignalSpy changes(&provider, &ChangeNotifier::changed);
        // Releasing the reply for 1 lets its coroutine finish without an error, but the provider
        // must neither announce a change nor switch away from 2.
        proxy.releaseReplies();
        QTRY_VERIFY(firstDone);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(provider.contributorDetailsId(), QString("2"));
        QCOMPARE(idsOf(provider.contributorDetails()), QStringList{"2-a"});
    }

    // Contributor 1's reply comes after the student opened contributor 2, or after the provider
    // went: either way it changes nothing and tells nobody.
    void aLateDetailReplyIsDropped_data() {
        QTest::addColumn<bool>("closed"); // the provider, or else another contributor opened
        QTest::addColumn<bool>("fails");
        QTest::newRow("records, another opened") << false << false;
        QTest::newRow("failure, another opened") << false << true;
        QTest::newRow("records, provider closed") << true << false;
        QTest::newRow("failure, provider closed") << true << true;
    }
    void aLateDetailReplyIsDropped() {
        QFETCH(bool, closed);
        QFETCH(bool, fails);
        HeldDetailsRepository repository;
        repository.onGetContributors = demoContributors;
        repository.fails = fails;
        auto provider = loadedProvider(repository);
        // The fetch for 1 suspends inside HeldDetailsRepository until release is woken. TaskProbe
        // lets the test check afterwards that the task completed and did not throw.
        TaskProbe<bool> first(ended(provider->fetchContributorDetail("1")));
        std::optional<QSignalSpy> changes;
        if (closed) {
            // Destroys the provider while its fetch is suspended. The reply that follows must
            // finish without touching the destroyed object.
            provider.reset();
        } else {
            awaitTask(provider->fetchContributorDetail("2"));
            // The spy is attached only after 2 has loaded, so it counts only what the late reply
            // for 1 announces.
            changes.emplace(provider.get(), &ChangeNotifier::changed);
        }
        repository.release.wake();
        QVERIFY(first.waitDone());
        QVERIFY(first.succeeded()); // never fails to the caller
        if (closed) {
            return;
        }
        QCOMPARE(changes->size(), 0);
        QCOMPARE(provider->contributorDetailsId(), QString("2"));
        QCOMPARE(idsOf(provider->contributorDetails()), QStringList{"2-a"});
        // detailsLoad still shows the finished load of 2, even in the rows where the late reply
        // for 1 failed.
        QVERIFY(provider->detailsLoad().hasSucceeded());
        QVERIFY(!provider->detailsLoad().isLoading());
    }

    // A detail reply is announced only when it changes what the details page reads.
    void aDetailReplyThatChangesNothingIsNotAnnounced_data() {
        QTest::addColumn<QString>("again");   // the contributor asked for the second time
        QTest::addColumn<bool>("failsAgain"); // the second reply fails
        QTest::addColumn<int>("changes");
        // Asking again for the same contributor with the same records gives no announcement.
        // Switching to another contributor, or a failure that empties the records, gives one.
        QTest::newRow("same records") << "1" << false << 0;
        QTest::newRow("another contributor") << "2" << false << 1;
        QTest::newRow("a failure after records") << "1" << true << 1;
    }
    void aDetailReplyThatChangesNothingIsNotAnnounced() {
        QFETCH(QString, again);
        QFETCH(bool, failsAgain);
        QFETCH(int, changes);
        FakeContributorRepository repository;
        repository.onGetContributors = demoContributors;
        repository.onGetDetails = [](const QString& id) {
            return QList<ContributorDetailModel>{detail(id + "-a")};
        };
        auto provider = loadedProvider(repository);
        awaitTask(provider->fetchContributorDetail("1"));
        if (failsAgain) {
            repository.onGetDetails = [](const QString&) -> QList<ContributorDetailModel> {
                throw AppException(QStringLiteral("Failed to load contributor details: x"));
            };
        }
        QSignalSpy spy(provider.get(), &ChangeNotifier::changed);
        awaitTask(provider->fetchContributorDetail(again));
        QCOMPARE(spy.size(), changes);
        // In the failure row the current contributor stays "1", so a failure changes the records
        // but not which contributor is shown.
        QCOMPARE(provider->contributorDetailsId(), again);
    }

    void nameFilter_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("empty query: everyone") << "" << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("capitals match small letters") << "SITI" << QStringList{"1"};
        // The match is a case-insensitive substring test on fullName. "ra" matches "Hendra
        // Saputra" and "Rina Mitra" but not "Dewi Lestari", whose letters there are "ri".
        QTest::newRow("match anywhere in the name") << "ra" << QStringList{"2", "5"};
        QTest::newRow("query is not trimmed") << " siti" << QStringList{};
        // The space is part of the query: "i a" matches the end of "Siti" followed by the start of
        // "Aminah".
        QTest::newRow("space inside a name") << "i a" << QStringList{"1"};
        QTest::newRow("nobody") << "zzz" << QStringList{};
    }
    void nameFilter() {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        FakeContributorRepository repository;
        repository.onGetContributors = demoContributors;
        auto provider = loadedProvider(repository);
        QSignalSpy changes(provider.get(), &ChangeNotifier::changed);
        provider->searchContributors(query);
        // Every call to searchContributors announces once, whether or not the filtered result
        // changed.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(provider->searchQuery(), query);
        QCOMPARE(idsOf(provider->filteredContributors()), ids);
        QCOMPARE(provider->contributors().size(), 5); // the list itself is untouched
    }

    void teams_data() {
        QTest::addColumn<QString>("team");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("lecturers in any letter case")
            << ContributorProvider::kLecturerTeam << QStringList{"1", "2"};
        QTest::newRow("the product team")
            << ContributorProvider::kVeloraTeam << QStringList{"3", "4"};
        // The team argument is compared without regard to case as well, so a team name in capitals
        // finds the same two contributors.
        QTest::newRow("team argument in capitals") << "VELORA" << QStringList{"3", "4"};
        // An unknown team gives an empty list, not every contributor.
        QTest::newRow("unknown team") << "dosen" << QStringList{};
    }
    void teams() {
        QFETCH(QString, team);
        QFETCH(QStringList, ids);
        FakeContributorRepository repository;
        repository.onGetContributors = demoContributors;
        auto provider = loadedProvider(repository);
        QCOMPARE(idsOf(provider->contributorsOfTeam(team)), ids);
    }

    // Entries 10 and 11 of the state host: a change of session neither reloads nor resets.
    void registeredAndNeverFollowingTheSession() {
        TestHttpServer server;
        QVERIFY(server.listen());
        // The data member here is a single object rather than an array. The provider still ends up
        // with one contributor, id "8".
        server.on("GET", "/api/book-contributor/getAll",
                  TestHttpReply::json(
                      200, QJsonObject{{"data", QJsonObject{{"book_contributor_id", "8"}}}}));
        ApiClient::install(std::make_unique<ApiClient>(
            ApiClientOptions{server.baseUrl() + "/api/", QStringLiteral("key")}));
        InMemorySecureStore store;
        velora::test::storeSession(store, true);
        AppScope scope(createStateHost(store));
        StateHost& state = scope.state();

        const auto& order = state.order();
        const auto position = [&order](std::type_index type) {
            // Gives the index of type in the registration order, or order.size() when the type was
            // never registered.
            return std::find(order.begin(), order.end(), type) - order.begin();
        };
        const auto repositoryAt = position(typeid(ContributorRepository));
        QVERIFY(position(typeid(MediaProvider)) < repositoryAt);
        // The provider must be registered immediately after its repository, and MediaProvider
        // somewhere before the repository.
        QCOMPARE(position(typeid(ContributorProvider)), repositoryAt + 1);
        QVERIFY(dynamic_cast<ContributorRepositoryImpl*>(&state.read<ContributorRepository>()));

        ContributorProvider& contributors = state.read<ContributorProvider>();
        QTRY_COMPARE(idsOf(contributors.contributors()), QStringList{"8"});
        contributors.searchContributors(QStringLiteral("x"));

        AuthProvider& auth = state.read<AuthProvider>();
        // Signing in and then out changes the session. Nothing the provider holds may change as a
        // result.
        awaitTask(auth.tryAutoLogin());
        awaitTask(auth.logoutGoogle(&scope, true));
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(test::waitClientQuiet());
        QCOMPARE(&state.read<ContributorProvider>(), &contributors);
        QCOMPARE(idsOf(contributors.contributors()), QStringList{"8"});
        QCOMPARE(contributors.searchQuery(), QStringLiteral("x"));
        // The server saw only the first load, so the change of session triggered no reload.
        QCOMPARE(server.requests().size(), 1);
    }
};

QTEST_MAIN(ContributorProviderTest)
#include "tst_contributor_provider.moc"
