// The banner state object: its session rule, loads, reset, and its registration and sign-out
// reset in the application's state host.
#include "app_state.h"
#include "core/network/api_client.h"
#include "core/storage/data_folder.h"
#include "core/storage/preferences.h"
#include "core/ui/app_scope.h"
#include "data/repositories/media_repository_impl.h"
#include "presentation/providers/contributor_provider.h"
#include "presentation/providers/media_provider.h"
#include "support/await_task.h"
#include "support/fake_media_repository.h"
#include "support/session_states.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velora;
using velora::test::FakeMediaRepository;
using velora::test::SessionStates;
using State = SessionStates::State;

// Tests MediaProvider, the banner list state that follows the sign-in session, and its place in
// the state host. The unit tests drive it through a FakeMediaRepository, whose onGetMedia, delay
// and calls fields script loads and count them. SessionStates supplies a signed-out, unverified or
// verified session, and QSignalSpy counts the provider's changed signal. The later tests build the
// real host over a stored session, the shared ApiClient and a loopback server. They check
// registration order, loading after auto-login and emptying on sign-out. Q_DECLARE_METATYPE lets
// State serve as a data column.
Q_DECLARE_METATYPE(SessionStates::State)

namespace {

// The title defaults to Banner followed by the id, so only an explicit title can match the
// flash-banner rule.
MediaModel banner(const QString& id, bool active = true, const QString& title = QString()) {
    MediaModel media;
    media.mediaId = id;
    media.isActive = active;
    media.mediaTitle = title.isEmpty() ? QStringLiteral("Banner ") + id : title;
    return media;
}

QStringList idsOf(const QList<MediaModel>& media) {
    QStringList ids;
    for (const MediaModel& item : media) {
        ids << item.mediaId;
    }
    return ids;
}

// Carries only the keys a banner must have to be read; created_at and updated_at have to be
// present and parsable.
QJsonObject bannerJson(const QString& id) {
    return QJsonObject{{"media_id", id},
                       {"is_active", true},
                       {"created_at", "2025-01-01T00:00:00.000Z"},
                       {"updated_at", "2025-01-01T00:00:00.000Z"}};
}

} // namespace

class MediaProviderTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataDir;

    // A provider whose list already holds banners "1" and "2".
    void preload(FakeMediaRepository& repository, MediaProvider& provider) {
        // Loads through the provider rather than setting the list directly, then zeroes calls so
        // later counts cover only the test's own loads.
        repository.onGetMedia = [] { return QList<MediaModel>{banner("1"), banner("2")}; };
        awaitTask(provider.fetchMedia());
        QCOMPARE(idsOf(provider.media()), QStringList({"1", "2"}));
        repository.calls = 0;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dataDir.isValid());
        // The override keeps files written by the providers inside the temporary directory for the
        // whole run.
        DataFolder::setOverride(m_dataDir.path());
        Preferences::reset();
        // A client is installed up front because the state host reads a shared one; the host tests
        // later replace it with one aimed at their own server.
        ApiClient::install(std::make_unique<ApiClient>(
            ApiClientOptions{QStringLiteral("http://127.0.0.1:9/api/"), QStringLiteral("key")}));
    }

    void startsEmptyAndIdle() {
        FakeMediaRepository repository;
        MediaProvider provider(repository);
        QVERIFY(provider.media().isEmpty());
        QVERIFY(!provider.isLoading());
        QCOMPARE(repository.calls, 0);
    }

    void updateFollowsTheSession_data() {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("listHeld");
        QTest::addColumn<int>("loads");
        QTest::addColumn<QStringList>("idsAfter");
        QTest::addColumn<int>("notifications"); // right after update, before any load ends

        // Worked rows: a verified session with an empty list starts exactly one load and notifies
        // once. With banners already held, it neither loads nor notifies, so the held list stays.
        QTest::newRow("verified, empty list: loads")
            << State::SignedInVerified << false << 1 << QStringList{"9"} << 1;
        QTest::newRow("verified, list held: nothing happens")
            << State::SignedInVerified << true << 0 << QStringList{"1", "2"} << 0;
        // Any session that is not both signed in and verified empties the list and notifies, even
        // when the list was already empty.
        QTest::newRow("signed out: empties the list")
            << State::SignedOut << true << 0 << QStringList() << 1;
        QTest::newRow("signed out, already empty: still notifies")
            << State::SignedOut << false << 0 << QStringList() << 1;
        QTest::newRow("unverified account: empties the list")
            << State::SignedInUnverified << true << 0 << QStringList() << 1;
    }
    void updateFollowsTheSession() {
        QFETCH(State, state);
        QFETCH(bool, listHeld);
        QFETCH(int, loads);
        QFETCH(QStringList, idsAfter);
        QFETCH(int, notifications);

        SessionStates session(state);
        FakeMediaRepository repository;
        MediaProvider provider(repository);
        if (listHeld) {
            preload(repository, provider);
        }
        repository.onGetMedia = [] { return QList<MediaModel>{banner("9")}; };
        // The delay keeps the load running past update, so isLoading can be read as true right
        // after the call.
        repository.delay = std::chrono::milliseconds(20);
        QSignalSpy changes(&provider, &ChangeNotifier::changed);

        provider.update(session.auth());
        QCOMPARE(changes.size(), notifications);
        QCOMPARE(repository.calls, loads);
        // update sets isLoading before it returns, while the fake's delay is still running.
        QCOMPARE(provider.isLoading(), loads > 0);
        QTRY_VERIFY(!provider.isLoading());
        QCOMPARE(idsOf(provider.media()), idsAfter);
    }

    // An empty result does not count as loaded, so update loads again while the list stays empty.
    void emptyLoadLoadsAgainOnNextUpdate() {
        SessionStates session(State::SignedInVerified);
        FakeMediaRepository repository;
        repository.onGetMedia = [] { return QList<MediaModel>{}; };
        MediaProvider provider(repository);
        provider.update(session.auth());
        QTRY_VERIFY(!provider.isLoading());
        provider.update(session.auth());
        QTRY_VERIFY(!provider.isLoading());
        QCOMPARE(repository.calls, 2);
    }

    void failedLoadKeepsTheListAndClearsTheFlag() {
        FakeMediaRepository repository;
        MediaProvider provider(repository);
        preload(repository, provider);
        repository.onGetMedia = []() -> QList<MediaModel> {
            throw AppException(QStringLiteral("record without created_at"));
        };
        QSignalSpy changes(&provider, &ChangeNotifier::changed);
        awaitTask(provider.fetchMedia()); // never fails
        // The failure leaves the banners loaded earlier in place rather than emptying them.
        QCOMPARE(idsOf(provider.media()), QStringList({"1", "2"}));
        QVERIFY(!provider.isLoading());
        QCOMPARE(changes.size(), 2); // loading on, loading off
    }

    // Each load stores its own result when it ends, and the older load is not cancelled. The short
    // load lands first, then the long one overwrites it.
    void overlappingLoadsKeepTheLastToSucceed() {
        FakeMediaRepository repository;
        MediaProvider provider(repository);
        repository.delay = std::chrono::milliseconds(30);
        repository.onGetMedia = [] { return QList<MediaModel>{banner("fast")}; };
        // The fake's fields are read when a load starts, so changing them between calls gives each
        // load its own delay and result.
        fireAndForget(provider.fetchMedia());
        repository.delay = std::chrono::milliseconds(300);
        repository.onGetMedia = [] { return QList<MediaModel>{banner("slow")}; };
        fireAndForget(provider.fetchMedia());

        // The fast load's banners appear while the slow one is still pending.
        QTRY_COMPARE(idsOf(provider.media()), QStringList{"fast"});
        QVERIFY(!provider.isLoading()); // the first load to end clears the flag
        QTRY_COMPARE(idsOf(provider.media()), QStringList{"slow"});
        QVERIFY(!provider.isLoading());
    }

    void resetDuringLoadEmptiesAtOnceAndTheLoadStoresLater() {
        FakeMediaRepository repository;
        MediaProvider provider(repository);
        preload(repository, provider);
        repository.delay = std::chrono::milliseconds(50);
        repository.onGetMedia = [] { return QList<MediaModel>{banner("3")}; };
        fireAndForget(provider.fetchMedia());
        QSignalSpy changes(&provider, &ChangeNotifier::changed);

        // The reset empties the list and notifies once, but does not stop the pending load.
        awaitTask(provider.resetMedia());
        QVERIFY(provider.media().isEmpty());
        QVERIFY(provider.isLoading()); // the reset leaves the flag alone
        QCOMPARE(changes.size(), 1);
        QTRY_VERIFY(!provider.isLoading());
        // The pending load then stores its banners over the reset, so a reset does not guard
        // against a load already under way.
        QCOMPARE(idsOf(provider.media()), QStringList{"3"});
    }

    // activeBanners keeps active banners in list order; flashBanner returns the first banner that
    // is active and titled exactly FLASH_BANNER.
    void bannerSelection_data() {
        QTest::addColumn<QList<MediaModel>>("media");
        QTest::addColumn<QStringList>("active");
        QTest::addColumn<QString>("flash"); // "" for none
        QTest::newRow("first active flash banner wins")
            << QList<MediaModel>{banner("1"), banner("2", true, "FLASH_BANNER"),
                                 banner("3", true, "FLASH_BANNER")}
            << QStringList{"1", "2", "3"} << "2";
        QTest::newRow("inactive flash banner is skipped")
            << QList<MediaModel>{banner("1", false, "FLASH_BANNER"), banner("2")}
            << QStringList{"2"} << "";
        // Letter case matters, so Flash_Banner never qualifies.
        QTest::newRow("other letter case is no flash banner")
            << QList<MediaModel>{banner("1", true, "Flash_Banner"), banner("2", false)}
            << QStringList{"1"} << "";
        // The title is cleared after construction because banner() would otherwise fill one in.
        QTest::newRow("empty title is never the flash banner") << QList<MediaModel>{[] {
            MediaModel untitled = banner("1");
            untitled.mediaTitle.clear();
            return untitled;
        }()} << QStringList{"1"} << "";
        QTest::newRow("no banners") << QList<MediaModel>{} << QStringList{} << "";
    }
    void bannerSelection() {
        QFETCH(QList<MediaModel>, media);
        QFETCH(QStringList, active);
        QFETCH(QString, flash);
        QCOMPARE(idsOf(MediaProvider::activeBanners(media)), active);
        const std::optional<MediaModel> found = MediaProvider::flashBanner(media);
        // An empty id stands for no flash banner.
        QCOMPARE(found ? found->mediaId : QString(), flash);
    }

    // Entries 4 and 5 of the state host, over the shared client.
    void registeredAfterTheSessionAndFollowingIt() {
        // The server answers the banner path, so the host's real repository can load through the
        // client installed next.
        TestHttpServer server;
        QVERIFY(server.listen());
        server.on("GET", "/api/media/findByMediaType/BANNER",
                  TestHttpReply::json(200, QJsonObject{{"data", QJsonArray{bannerJson("7")}}}));
        ApiClient::install(std::make_unique<ApiClient>(
            ApiClientOptions{server.baseUrl() + "/api/", QStringLiteral("key")}));
        InMemorySecureStore store;
        velora::test::storeSession(store, true);
        // The host is built over a store holding a saved session; providers are created only when
        // first read.
        auto host = createStateHost(store);

        const auto& order = host->order();
        // The session, the banner repository and the banner provider sit in consecutive positions
        // in that order, so the provider is registered after both.
        QCOMPARE(order.at(2), std::type_index(typeid(AuthProvider)));
        QCOMPARE(order.at(3), std::type_index(typeid(MediaRepository)));
        QCOMPARE(order.at(4), std::type_index(typeid(MediaProvider)));
        // The registered repository is the HTTP implementation, not a fake.
        QVERIFY(dynamic_cast<MediaRepositoryImpl*>(&host->read<MediaRepository>()));

        AuthProvider& auth = host->read<AuthProvider>();
        MediaProvider& media = host->read<MediaProvider>(); // signed out: nothing to load
        // Reading the provider while signed out sends no request.
        QVERIFY(server.requests().isEmpty());
        awaitTask(auth.tryAutoLogin()); // the session's notification loads the banners
        QTRY_COMPARE(idsOf(media.media()), QStringList{"7"});
        QCOMPARE(server.requests().size(), 1);
        // The bearer token is the one restored from the stored session by auto-login.
        QCOMPARE(server.requests().first().header("Authorization"), QByteArray("Bearer token-42"));
    }

    void signOutResetsBannersBeforeTheSessionEnds() {
        TestHttpServer server;
        QVERIFY(server.listen());
        server.on("GET", "/api/media/findByMediaType/BANNER",
                  TestHttpReply::json(200, QJsonObject{{"data", QJsonArray{bannerJson("7")}}}));
        ApiClient::install(std::make_unique<ApiClient>(
            ApiClientOptions{server.baseUrl() + "/api/", QStringLiteral("key")}));
        InMemorySecureStore store;
        velora::test::storeSession(store, true);
        AppScope scope(createStateHost(store));
        AuthProvider& auth = scope.state().read<AuthProvider>();
        awaitTask(auth.tryAutoLogin());
        MediaProvider& media = scope.state().read<MediaProvider>();
        QTRY_COMPARE(media.media().size(), 1);

        // The reset empties the list while the session still holds its user; the session's
        // own notification comes after.
        QList<bool> signedInWhenEmptied;
        // Recording isAuthenticated at each empty-list notification shows the order of the reset
        // and the session change.
        connect(&media, &ChangeNotifier::changed, this, [&] {
            if (media.media().isEmpty()) {
                signedInWhenEmptied << auth.isAuthenticated();
            }
        });
        awaitTask(auth.logoutGoogle(&scope, true));
        QVERIFY(media.media().isEmpty());
        QVERIFY(!signedInWhenEmptied.isEmpty());
        QCOMPARE(signedInWhenEmptied.first(), true);
        QCOMPARE(signedInWhenEmptied.last(), false);
    }

    void signOutDoesNotCreateBannersNobodyRead() {
        InMemorySecureStore store;
        velora::test::storeSession(store, true);
        AppScope scope(createStateHost(store));
        AuthProvider& auth = scope.state().read<AuthProvider>();
        awaitTask(auth.tryAutoLogin());
        awaitTask(auth.logoutGoogle(&scope, true));
        // Sign-out empties the banners only if the provider already exists; it does not create one
        // just to empty it.
        QVERIFY(!scope.state().isCreated<MediaProvider>());
    }
};

QTEST_MAIN(MediaProviderTest)
#include "tst_media_provider.moc"
