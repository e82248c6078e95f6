/*
 * Tests AuthProvider against a FakeAuthRepository, an in-memory secure store, a local HTTP server
 * echoing an IP address, and a shown AppScope with a navigator. buildRoot assembles the root's
 * StateHost, handing the provider the fake repository, the installed ApiClient, the kept store and
 * an IpAddressLookup, plus three state resets that log their names. Rebuilding over the same store
 * stands for a restart. Before each test, init installs a fresh client, builds a root and runs the
 * automatic sign-in once. Tests then drive sign-in, sign-up, code steps, restore, sign-out and the
 * request guard, checking stored keys, the bearer token, loading flags, error texts and routes.
 */
#include "core/network/api_client.h"
#include "core/routes/app_routes.h"
#include "core/storage/data_folder.h"
#include "core/storage/preferences.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/models/auth_exceptions.h"
#include "data/repositories/reply_texts.h"
#include "platform/secure_store_in_memory.h"
#include "presentation/providers/auth_provider.h"
#include "route_table.h"
#include "support/await_task.h"
#include "support/fake_auth_repository.h"
#include "support/release_gate.h"
#include "support/task_probe.h"
#include "support/test_http_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <qcorotask.h>

using namespace velora;
using velora::test::FakeAuthRepository;
using velora::test::ReleaseGate;

namespace {

// Builds a user with fixed ids. The verified flag and the major vary, so tests can make an
// unverified user or one without a major. The user carries no token, as a sign-up reply here does;
// withToken adds the token the stored-value checks look for.
UserModel makeUser(bool verified = true, std::optional<QString> major = QStringLiteral("7")) {
    UserModel user;
    user.userId = QStringLiteral("42");
    user.userUuid = QStringLiteral("uuid-42");
    user.email = QStringLiteral("mahasiswa@velora.id");
    user.verifiedStatus = verified;
    user.createdAt = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    user.updatedAt = user.createdAt;
    user.majorId = std::move(major);
    user.roleId = QStringLiteral("3");
    return user;
}

UserModel withToken(UserModel user) {
    user.token = QStringLiteral("token-abc");
    return user;
}

// True once `task` has ended, whether or not it failed.
template <typename T> QCoro::Task<bool> ended(QCoro::Task<T> task) {
    try {
        // Only exceptions derived from std::exception are swallowed, so a probe on the result just
        // learns that the job ended.
        co_await std::move(task);
    } catch (const std::exception&) {
    }
    co_return true;
}

// A device with a single session named after the id; the device-limit test counts these.
DeviceModel makeDevice(const QString& id) {
    DeviceModel device;
    SessionModel session;
    session.userSessionId = id;
    session.deviceName = QStringLiteral("PC-") + id;
    device.sessions = {session};
    return device;
}

// The id matches makeUser's default major, so a signed-in user finds its major in this list.
QList<MajorModel> oneMajor() {
    MajorModel major;
    major.majorId = QStringLiteral("7");
    major.majorName = QStringLiteral("Teknik Informatika");
    return {major};
}

// A secure store whose reads wait until the test opens the gate.
class HeldReadStore : public InMemorySecureStore {
public:
    ReleaseGate gate;
    // Only reads wait on the gate; writes go straight through, so a test can seed the store before
    // handing it to the root.
    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_await gate.wait();
        co_return co_await InMemorySecureStore::read(key);
    }
};

// An IP-echo address that takes the request and answers only when the test says so.
class HeldEcho {
public:
    // Each new connection replaces m_socket and appends its bytes to m_received. A request counts
    // as complete once the blank line that ends its headers has arrived, which is enough for a GET
    // without a body.
    bool listen() {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            m_socket = m_server.nextPendingConnection();
            QObject::connect(m_socket, &QTcpSocket::readyRead,
                             [this] { m_received += m_socket->readAll(); });
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString url() const {
        return QStringLiteral("http://127.0.0.1:%1/ip").arg(m_server.serverPort());
    }
    bool hasRequest() const { return m_received.contains("\r\n\r\n"); }
    // Needs a connection already taken, so callers wait for hasRequest first; the Content-Length
    // lets the client read exactly the address.
    void answer(const QByteArray& address) {
        m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n"
                        "Content-Length: " +
                        QByteArray::number(address.size()) + "\r\n\r\n" + address);
    }

private:
    QTcpServer m_server;
    // The QPointer turns null if the socket is deleted, instead of pointing at a dead object.
    QPointer<QTcpSocket> m_socket;
    QByteArray m_received;
};

} // namespace

class AuthProviderTest : public QObject {
    Q_OBJECT

    QTemporaryDir dataDir;
    // Serves the echo routes registered once in initTestCase for the whole run.
    TestHttpServer ipEcho;
    std::unique_ptr<AppScope> scope;
    // These three point into objects owned by the scope or by keepStore; every buildRoot reassigns
    // them, and they must not be used after cleanup.
    FakeAuthRepository* repository = nullptr;
    InMemorySecureStore* store = nullptr;
    AuthProvider* auth = nullptr;
    // Names appended by the three state resets, in the order they run.
    QStringList resets;

    // A fresh root over the same stores, as after a restart.
    void buildRoot(std::unique_ptr<FakeAuthRepository> repo,
                   std::unique_ptr<InMemorySecureStore> secure) {
        // The navigator key is detached before the old scope goes, so nothing reaches a destroyed
        // navigator. scope.reset() also comes before keepStore is reassigned, so the old root is
        // gone before its store is replaced.
        navigatorKey().attach(nullptr);
        scope.reset();
        auto host = std::make_unique<StateHost>();
        // This value is only provisional. The host's factory moves the fake's contents into a new
        // instance, so the live repository is read back from the host at the end.
        repository = repo.get();
        store = secure.get();
        host->registerPlain<FakeAuthRepository>(
            [r = std::shared_ptr<FakeAuthRepository>(std::move(repo))](StateHost&) mutable {
                return std::unique_ptr<FakeAuthRepository>(new FakeAuthRepository(std::move(*r)));
            });
        // A caller may pass std::move(keepStore); the same store then comes back here, keeping its
        // values as across a restart.
        keepStore = std::move(secure);
        // The factory reads keepStore and ipEchoUrl when the provider is made, so a test that
        // changes ipEchoUrl must rebuild the root afterwards.
        host->registerObservable<AuthProvider>([this](StateHost& h) {
            auto provider = std::make_unique<AuthProvider>(
                h.read<FakeAuthRepository>(), ApiClient::client(), *keepStore,
                std::make_unique<IpAddressLookup>(ipEchoUrl));
            // Each reset logs its name, so sign-out tests can check that all three ran and in
            // which order.
            provider->setStateResets({[this](StateHost&) { resets << "book"; },
                                      [this](StateHost&) { resets << "exam"; },
                                      [this](StateHost&) { resets << "media"; }});
            return provider;
        });
        scope = std::make_unique<AppScope>(std::move(host));
        scope->navigator().setRouteFactory(&RouteTable::build);
        navigatorKey().attach(&scope->navigator());
        scope->resize(400, 600);
        scope->show();
        repository = &scope->state().read<FakeAuthRepository>();
        auth = &scope->state().read<AuthProvider>();
    }
    std::unique_ptr<InMemorySecureStore> keepStore;
    QString ipEchoUrl;
    // Whether the "/ip-flaky" echo answers with an address (else 503).
    bool flakyEchoAnswers = false;

    // As the application root installs it: a rejected session signs out here.
    static void installUnauthorizedAction() {
        // The action captures nothing, so it survives root rebuilds. It finds the provider through
        // the AppScope of the widget it is given and does nothing when there is none. It is set on
        // the current client, so init and the book test call it after installing one.
        ApiClient::client().setUnauthorizedAction([](QWidget* context) -> QCoro::Task<void> {
            if (AppScope* root = AppScope::of(context)) {
                co_await root->state().read<AuthProvider>().handleUnauthorized();
            }
        });
    }

    // Fixes the device source and runs both look-ups against the "/ip" echo, so any sign-in path
    // that needs a known identity can go ahead; cleanup clears the source again.
    void giveIdentity() {
        DeviceInfo::setSource([] {
            return DeviceInfo{QStringLiteral("PC-1"), QStringLiteral("Linux")};
        });
        awaitTask(auth->getDeviceId());
        awaitTask(auth->getIPAddress());
        QCOMPARE(auth->ipAddress().value_or(QString()), QString("127.0.0.1"));
    }

private Q_SLOTS:
    // The "/ip-flaky" handler reads flakyEchoAnswers on every request, so a test can flip it
    // between a failed look-up and a retry. The data folder is pointed at the temporary directory
    // before Preferences is reset.
    void initTestCase() {
        QVERIFY(dataDir.isValid());
        QVERIFY(ipEcho.listen());
        ipEcho.on("GET", "/ip", TestHttpReply::raw(200, "127.0.0.1", "text/plain"));
        ipEcho.on("GET", "/ip-flaky", [this](const RecordedRequest&) {
            return flakyEchoAnswers ? TestHttpReply::raw(200, "127.0.0.2", "text/plain")
                                    : TestHttpReply::raw(503, "down", "text/plain");
        });
        DataFolder::setOverride(dataDir.path());
        Preferences::reset();
    }

    void init() {
        // A fresh client for each test, installed before buildRoot so the provider built there
        // takes it and starts without a bearer token.
        ApiClient::install(std::make_unique<ApiClient>(
            ApiClientOptions{QStringLiteral("http://127.0.0.1:9/api/"), QStringLiteral("key")}));
        resets.clear();
        ipEchoUrl = ipEcho.baseUrl() + QStringLiteral("/ip");
        flakyEchoAnswers = false;
        buildRoot(std::make_unique<FakeAuthRepository>(), std::make_unique<InMemorySecureStore>());
        // As at the splash: the automatic sign-in has ended before anyone signs in.
        awaitTask(auth->tryAutoLogin());
        installUnauthorizedAction();
    }

    void cleanup() {
        // Detach first, then drop the root, and only then the store that the root's provider was
        // given.
        navigatorKey().attach(nullptr);
        scope.reset();
        keepStore.reset();
        DeviceInfo::setSource({});
    }

    // The repository refuses with two devices. The provider must list them, show the device-limit
    // text, store nothing, and leave neither loading nor a session behind.
    void deviceLimitStoresNothing() {
        giveIdentity();
        repository->onLogin = [](const QString&, const QString&) -> UserModel {
            throw DeviceLimitExceededException({makeDevice("1"), makeDevice("2")});
        };
        QVERIFY(!awaitTask(auth->signInWithEmail("a@b.id", "x")));
        QCOMPARE(auth->devices().size(), 2);
        QCOMPARE(auth->errorMessage().value_or(QString()), AuthProvider::kDeviceLimitEmailText);
        // The refused sign-in stored nothing, so a later restart would find no session.
        QVERIFY(store->values().isEmpty());
        QVERIFY(!auth->isLoading());
        QVERIFY(!auth->isAuthenticated());
    }

    void signInStoresTheSessionBeforeTheUserShowsVerified() {
        giveIdentity();
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        bool storedWhenVerified = false;
        bool sawVerifiedUser = false;
        // Checked at the first change that shows a complete, verified user: both keys must already
        // be stored by the time the screens could first react.
        connect(auth, &AuthProvider::changed, this, [&]() {
            if (auth->user() && auth->isVerified() && !sawVerifiedUser &&
                !auth->needsMajorSelection()) {
                sawVerifiedUser = true;
                storedWhenVerified =
                    store->values().contains("auth_token") && store->values().contains("user_data");
            }
        });
        QVERIFY(awaitTask(auth->signInWithEmail("a@b.id", "x")));
        QVERIFY(sawVerifiedUser);
        QVERIFY(storedWhenVerified);
        QCOMPARE(store->values().value("auth_token"), QString("token-abc"));
        // The client received the bearer token along with the stored one.
        QVERIFY(ApiClient::client().hasBearerToken());
        QVERIFY(auth->isAuthenticated());
    }

    void withoutASecureStoreTheSessionLastsForTheRunOnly() {
        giveIdentity();
        // With the store unavailable the session lives only in memory; the warning is declared
        // ignored before the call that logs it.
        store->setAvailable(false);
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("The session cannot be remembered on this machine.*"));
        QVERIFY(awaitTask(auth->signInWithEmail("a@b.id", "x")));
        QVERIFY(auth->isAuthenticated());
        QVERIFY(ApiClient::client().hasBearerToken());
        QVERIFY(store->values().isEmpty());

        // Rebuilding over the same empty store stands for a restart, and nothing is restored.
        buildRoot(std::make_unique<FakeAuthRepository>(), std::move(keepStore));
        awaitTask(auth->tryAutoLogin());
        QVERIFY(!auth->user());
    }

    void aSlowSecureStoreDoesNotHoldTheSignIn_data() {
        QTest::addColumn<bool>("signOutFirst");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored once the write lands") << false << QString() << true;
        QTest::newRow("the log says why not") << false << QString("prompt dismissed") << false;
        QTest::newRow("signed out before it lands") << true << QString() << false;
    }
    void aSlowSecureStoreDoesNotHoldTheSignIn() {
        QFETCH(bool, signOutFirst);
        QFETCH(QString, failure);
        QFETCH(bool, stored);
        giveIdentity();
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        // holdWrites keeps the writes from completing, and the 50 ms limit lets sign-in go on
        // without them.
        store->holdWrites();
        auth->setSecureWriteWait(std::chrono::milliseconds(50));

        // The writes never finish by themselves, so only the wait's limit lets sign-in end.
        QVERIFY(awaitTask(auth->signInWithEmail("a@b.id", "x")));
        QVERIFY(auth->isAuthenticated());
        QVERIFY(!auth->isLoading());
        QVERIFY(ApiClient::client().hasBearerToken());
        // Both writes are still held after sign-in has already finished.
        QCOMPARE(store->heldWrites(), 2);
        QVERIFY(store->values().isEmpty());

        // In the sign-out row the writes land only after the session has ended, and the store must
        // still end up empty.
        if (signOutFirst) {
            awaitTask(auth->logoutGoogle(nullptr, true));
            QVERIFY(!auth->isAuthenticated());
        }
        // Released with a failure, each of the two held writes logs one warning carrying the
        // store's reason.
        if (!failure.isEmpty()) {
            const QRegularExpression why("could not be stored on this machine: prompt dismissed");
            QTest::ignoreMessage(QtWarningMsg, why);
            QTest::ignoreMessage(QtWarningMsg, why);
        }
        store->releaseWrites(failure.isEmpty() ? std::nullopt : std::optional<QString>(failure));
        QTRY_COMPARE(store->heldWrites(), 0);
        if (stored) {
            QTRY_COMPARE(store->values().value("auth_token"), QString("token-abc"));
            QVERIFY(store->values().contains("user_data"));
        } else {
            QTRY_VERIFY(store->values().isEmpty());
        }
    }

    // clearToken and a rebuilt root over the same store stand for a new run. The fresh fake
    // records no call, so the session, bearer token included, must come back from the store alone.
    void restartRestoresTheSessionWithoutARequest() {
        giveIdentity();
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        QVERIFY(awaitTask(auth->signInWithEmail("a@b.id", "x")));
        const UserModel before = *auth->user();

        ApiClient::client().clearToken();
        buildRoot(std::make_unique<FakeAuthRepository>(), std::move(keepStore));
        awaitTask(auth->tryAutoLogin());
        QVERIFY(repository->calls.isEmpty());
        QVERIFY(auth->isAuthenticated());
        QVERIFY(auth->user().has_value());
        QCOMPARE(auth->user()->email, before.email);
        QCOMPARE(auth->user()->verifiedStatus, true);
        QVERIFY(ApiClient::client().hasBearerToken());
    }

    void unreadableStoredUserClearsTheSession_data() {
        // Three broken stored states: text that is not JSON, a record that breaks its rules, and a
        // token with no user record.
        QTest::addColumn<std::optional<QString>>("userData");
        QTest::newRow("not JSON") << std::optional<QString>("not json {");
        QTest::newRow("record breaks its rules") << std::optional<QString>(R"({"user_id":"1"})");
        QTest::newRow("token without user") << std::optional<QString>();
    }
    void unreadableStoredUserClearsTheSession() {
        QFETCH(std::optional<QString>, userData);
        // init already ran one automatic sign-in on an empty store. This second run meets the
        // stale token, and every case must wipe both keys and the bearer token.
        awaitTask(store->write("auth_token", "stale"));
        if (userData) {
            awaitTask(store->write("user_data", *userData));
        }
        awaitTask(auth->tryAutoLogin());
        QVERIFY(!auth->user());
        QVERIFY(!auth->isAuthenticated());
        QVERIFY(!auth->isLoading());
        QVERIFY(store->values().isEmpty());
        QVERIFY(!ApiClient::client().hasBearerToken());
    }

    void signUpThenTheRightCodeSignsIn() {
        giveIdentity();
        repository->onRegister = [](const QString&) {
            return std::optional<UserModel>(makeUser(false));
        };
        // An unverified user from sign-up is not a session: nothing is stored, and only the
        // pending values are kept.
        QVERIFY(awaitTask(auth->signUpWithEmail("new@velora.id", "rahasia123", "rahasia123", "7",
                                                "Nama", "Kampus", "2000-01-02")));
        QVERIFY(auth->user());
        QVERIFY(!auth->isVerified());
        QVERIFY(!auth->isAuthenticated());
        QVERIFY(store->values().isEmpty());
        // The pending e-mail is the one given at sign-up, kept for the code step.
        QCOMPARE(auth->pendingEmail().value_or(QString()), QString("new@velora.id"));

        repository->onVerifyOtp = [](const QString&) {};
        QString loginPassword;
        repository->onLogin = [&](const QString&, const QString& password) {
            loginPassword = password;
            return withToken(makeUser(true));
        };
        // The accepted code signs in with the password given at sign-up; the pending e-mail and
        // password are dropped afterwards.
        awaitTask(auth->verifyOtp("123456", "6281", "uuid-42"));
        QCOMPARE(loginPassword, QString("rahasia123"));
        QVERIFY(auth->isAuthenticated());
        QVERIFY(auth->isVerified());
        QVERIFY(store->values().contains("auth_token"));
        QVERIFY(!auth->pendingEmail());
        QVERIFY(!auth->hasPendingPassword());
        QVERIFY(!auth->isLoading());
    }

    void aWrongCodeReachesTheCallerAndClearsThePendingValues() {
        giveIdentity();
        repository->onRegister = [](const QString&) {
            return std::optional<UserModel>(makeUser(false));
        };
        QVERIFY(awaitTask(
            auth->signUpWithEmail("new@velora.id", "pw1234", "pw1234", "7", "N", "K", "")));
        repository->onVerifyOtp = [](const QString&) { throw InvalidOtpException(); };
        // The wrong code reaches the caller as the repository's exception, and the provider still
        // sets its own text and clears the pending values.
        QVERIFY_THROWS_EXCEPTION(InvalidOtpException,
                                 awaitTask(auth->verifyOtp("000000", "6281", "uuid-42")));
        QCOMPARE(auth->errorMessage().value_or(QString()),
                 QString("Kode OTP yang Anda masukkan salah."));
        QVERIFY(!auth->pendingEmail());
        QVERIFY(!auth->hasPendingPassword());
        QVERIFY(!auth->isLoading());
    }

    void aFailedSignInAfterTheAcceptedCodeKeepsTheAccountToRetry() {
        giveIdentity();
        repository->onRegister = [](const QString&) {
            return std::optional<UserModel>(makeUser(false));
        };
        QVERIFY(awaitTask(auth->signUpWithEmail("new@velora.id", "rahasia123", "rahasia123", "7",
                                                "Nama", "Kampus", "2000-01-02")));
        repository->onVerifyOtp = [](const QString&) {};
        repository->onLogin = [](const QString&, const QString&) -> UserModel {
            throw AppException(ReplyTexts::kServerUnreachableText);
        };
        QVERIFY_THROWS_EXCEPTION(AppException,
                                 awaitTask(auth->verifyOtp("123456", "6281", "uuid-42")));
        // Said plainly: the number is verified, only the sign-in failed, and why.
        QCOMPARE(auth->errorMessage().value_or(QString()),
                 AuthProvider::kVerifiedSignInFailedLead + ReplyTexts::kServerUnreachableText);
        QVERIFY(!auth->isAuthenticated());
        QVERIFY(!auth->isLoading());
        QCOMPARE(auth->pendingEmail().value_or(QString()), QString("new@velora.id"));
        QVERIFY(auth->hasPendingPassword());

        // The spent code is not sent again: the retry only signs in.
        repository->onVerifyOtp = [](const QString&) { throw InvalidOtpException(); };
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        awaitTask(auth->verifyOtp("123456", "6281", "uuid-42"));
        // Had the code been sent again, the verification above would have thrown; the counts show
        // one verification and two sign-ins.
        QCOMPARE(repository->calls.count("verifyOtp"), 1);
        QCOMPARE(repository->calls.count("loginWithEmail"), 2);
        QVERIFY(auth->isAuthenticated());
        QVERIFY(!auth->pendingEmail());
        QVERIFY(!auth->hasPendingPassword());
    }

    void aSignInLooksUpAnUnknownIdentityAgain_data() {
        QTest::addColumn<bool>("echoAnswersNow");
        QTest::addColumn<bool>("deviceFailsOnce");
        QTest::addColumn<bool>("signsIn");
        QTest::newRow("the address answers now") << true << false << true;
        QTest::newRow("the device information is found now") << true << true << true;
        QTest::newRow("the address still does not answer") << false << false << false;
    }
    // The flaky echo answers 503 while flakyEchoAnswers is false, so the first look-up fails.
    // ipEchoUrl is set before buildRoot because the factory reads it there.
    void aSignInLooksUpAnUnknownIdentityAgain() {
        QFETCH(bool, echoAnswersNow);
        QFETCH(bool, deviceFailsOnce);
        QFETCH(bool, signsIn);
        ipEchoUrl = ipEcho.baseUrl() + QStringLiteral("/ip-flaky");
        buildRoot(std::make_unique<FakeAuthRepository>(), std::make_unique<InMemorySecureStore>());
        awaitTask(auth->tryAutoLogin());
        int deviceLookUps = 0;
        DeviceInfo::setSource([&deviceLookUps, deviceFailsOnce] {
            // Only the first call throws: the post-increment sees zero just once.
            if (deviceFailsOnce && deviceLookUps++ == 0) {
                throw std::runtime_error("no device information yet");
            }
            return DeviceInfo{QStringLiteral("PC-1"), QStringLiteral("Linux")};
        });
        // At start the echo is down (and maybe the device information too).
        if (deviceFailsOnce) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error getting device ID: "));
        }
        awaitTask(auth->getDeviceId());
        awaitTask(auth->getIPAddress());
        QVERIFY(!auth->ipAddress());
        // Device information is missing after start only in the row whose source fails once.
        QCOMPARE(auth->deviceInfo().has_value(), !deviceFailsOnce);

        // Sign-in repeats the missing look-ups; in the last row the echo still fails, so the
        // repository is never called.
        flakyEchoAnswers = echoAnswersNow;
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        QCOMPARE(awaitTask(auth->signInWithEmail("a@b.id", "x")), signsIn);
        QCOMPARE(repository->calls.contains("loginWithEmail"), signsIn);
        QCOMPARE(auth->isAuthenticated(), signsIn);
        QVERIFY(!auth->isLoading());
        if (signsIn) {
            QCOMPARE(auth->ipAddress().value_or(QString()), QString("127.0.0.2"));
            QVERIFY(auth->deviceInfo());
        } else {
            // It asks to try again, not to reopen the program.
            QCOMPARE(auth->errorMessage().value_or(QString()),
                     QString("Alamat IP atau informasi perangkat belum diketahui. Periksa koneksi "
                             "internet Anda, lalu coba lagi."));
        }
    }

    // Without giveIdentity, and with the flaky echo down, each code step refuses before any
    // request. Three of them throw, while verifyWhatsAppLoginOtp only sets the unknown-identity
    // text.
    void theCodeStepsRefuseBeforeARequestWhileTheIdentityStaysUnknown() {
        ipEchoUrl = ipEcho.baseUrl() + QStringLiteral("/ip-flaky");
        buildRoot(std::make_unique<FakeAuthRepository>(), std::make_unique<InMemorySecureStore>());
        awaitTask(auth->tryAutoLogin());
        QVERIFY_THROWS_EXCEPTION(AppException, awaitTask(auth->sendWhatsAppLoginOtp("6281")));
        awaitTask(auth->verifyWhatsAppLoginOtp("6281", "123456"));
        QCOMPARE(auth->errorMessage().value_or(QString()), AuthProvider::kIdentityUnknownText);
        QVERIFY_THROWS_EXCEPTION(AppException, awaitTask(auth->sendForgotPasswordOtp("6281")));
        QVERIFY_THROWS_EXCEPTION(AppException,
                                 awaitTask(auth->verifyForgotPasswordOtp("6281", "123456")));
        QVERIFY(repository->calls.isEmpty());
    }

    // Each job keeps its own loading flag: another job's load that ends first leaves it set.
    void aSignInStepStaysLoadingUntilItsOwnRequestEnds_data() {
        QTest::addColumn<QString>("endsFirst");
        QTest::newRow("the majors load") << "majors";
        QTest::newRow("another sign-in step") << "code";
    }
    void aSignInStepStaysLoadingUntilItsOwnRequestEnds() {
        QFETCH(QString, endsFirst);
        giveIdentity();
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        repository->onGetMajors = [] { return oneMajor(); };
        repository->gated = {"loginWithEmail"};
        // The login is held at the gate, so the sign-in job is still running while another job
        // starts and ends.
        TaskProbe<bool> signingIn(auth->signInWithEmail("a@b.id", "x"));
        QVERIFY(repository->gate.hasWaiting());
        if (endsFirst == "majors") {
            awaitTask(auth->fetchMajors());
            QCOMPARE(auth->majors().size(), 1);
        } else {
            awaitTask(auth->sendForgotPasswordOtp("6281"));
        }
        // The other job ending must not clear the loading flag that the sign-in still holds.
        QVERIFY(auth->isLoading());
        QVERIFY(!signingIn.isDone());

        repository->gate.open();
        QVERIFY(signingIn.waitDone());
        // The held login finishes with its own result true, and only then is loading cleared.
        QVERIFY(signingIn.value());
        QVERIFY(!auth->isLoading());
    }

    // The session object may go (the window closes) while a request of one of its jobs is held:
    // the job then touches nothing of it and stores nothing.
    void aJobOutlivedByItsRequestTouchesNothing_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("e-mail sign-in") << "loginWithEmail";
        QTest::newRow("code sign-in") << "verifyLoginWhatsapp";
        QTest::newRow("forgotten-password code") << "sendOtpLoginWithWhatsApp";
        QTest::newRow("majors") << "getMajors";
        QTest::newRow("account update") << "updateUser";
    }
    // This provider lives outside the root, over a local repository and store, so it can be
    // destroyed while its held request waits. held and secure are declared first and so outlive
    // it.
    void aJobOutlivedByItsRequestTouchesNothing() {
        QFETCH(QString, operation);
        giveIdentity();
        FakeAuthRepository held;
        held.onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        held.onVerifyLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        held.onGetMajors = [] { return oneMajor(); };
        held.onUpdateUser = [](const UserRequestModel&) { return makeUser(); };
        held.gated = {operation};
        InMemorySecureStore secure;
        auto provider = std::make_unique<AuthProvider>(
            held, ApiClient::client(), secure, std::make_unique<IpAddressLookup>(ipEchoUrl));
        awaitTask(provider->getDeviceId());
        awaitTask(provider->getIPAddress());
        std::optional<TaskProbe<bool>> probe;
        if (operation == "loginWithEmail") {
            probe.emplace(ended(provider->signInWithEmail("a@b.id", "x")));
        } else if (operation == "verifyLoginWhatsapp") {
            probe.emplace(ended(provider->verifyWhatsAppLoginOtp("6281", "123456")));
        } else if (operation == "sendOtpLoginWithWhatsApp") {
            probe.emplace(ended(provider->sendForgotPasswordOtp("6281")));
        } else if (operation == "getMajors") {
            probe.emplace(ended(provider->fetchMajors()));
        } else {
            probe.emplace(ended(provider->updateUser(UserRequestModel(), "uuid-42")));
        }
        QVERIFY(held.gate.hasWaiting());
        // The provider goes while its request is held; opening the gate then resumes the job after
        // its provider is gone.
        provider.reset();
        held.gate.open();
        QVERIFY(probe->waitDone());
        QVERIFY(secure.values().isEmpty());
        // The client had no bearer token before, so any token here could only come from the
        // orphaned job.
        QVERIFY(!ApiClient::client().hasBearerToken());
    }

    // A call that changes nothing the screens read tells nobody.
    void aCallThatChangesNothingTellsNobody_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("announced");
        QTest::newRow("the device looked up again") << "device" << false;
        QTest::newRow("majors asked for while held") << "majors if empty" << false;
        QTest::newRow("the sign-in page while nobody is signed in") << "sign-in page" << false;
        QTest::newRow("majors that change") << "majors" << true;
    }
    void aCallThatChangesNothingTellsNobody() {
        QFETCH(QString, call);
        QFETCH(bool, announced);
        giveIdentity();
        // The first load fills the list. From then on the repository answers with a differently
        // named major, so only a real reload changes what the screens read.
        repository->onGetMajors = [] { return oneMajor(); };
        awaitTask(auth->fetchMajors());
        QList<MajorModel> others = oneMajor();
        others.first().majorName = QStringLiteral("Manajemen");
        repository->onGetMajors = [others] { return others; };

        QSignalSpy changes(auth, &AuthProvider::changed);
        if (call == "device") {
            awaitTask(auth->getDeviceId());
        } else if (call == "majors if empty") {
            auth->loadMajorsIfEmpty();
        } else if (call == "sign-in page") {
            auth->navigateToSignInScreen();
        } else {
            awaitTask(auth->fetchMajors());
        }
        // Only the reload that brings the renamed major may emit changed.
        QCOMPARE(changes.count() > 0, announced);
    }

    void theMajorsStayLoadingUntilTheirOwnRequestEnds() {
        giveIdentity();
        repository->onGetMajors = [] { return oneMajor(); };
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        // Majors are held, so their load is still running while the sign-in starts and ends.
        repository->gated = {"getMajors"};
        QCoro::Task<void> loading = auth->fetchMajors();
        QVERIFY(auth->isLoadingMajors());
        QVERIFY(awaitTask(auth->signInWithEmail("a@b.id", "x")));
        QVERIFY(auth->isLoadingMajors());
        // The sign-in page is not held by the list.
        QVERIFY(!auth->isLoading());

        repository->gate.open();
        awaitTask(std::move(loading));
        QVERIFY(!auth->isLoadingMajors());
        QCOMPARE(auth->majors().size(), 1);
        QCOMPARE(auth->majorsFailure(), std::nullopt);
    }

    void theAutomaticSignInStaysLoadingUntilTheStoreAnswers() {
        auto held = std::make_unique<HeldReadStore>();
        // The reference stays valid after the move, because the store lives on in keepStore.
        ReleaseGate& storeGate = held->gate;
        awaitTask(held->write("auth_token", "token-abc"));
        awaitTask(
            held->write("user_data", QString::fromUtf8(withToken(makeUser()).toJson().toJson())));
        buildRoot(std::make_unique<FakeAuthRepository>(), std::move(held));
        repository->onGetMajors = [] { return oneMajor(); };
        // Loading from creation on: nobody knows yet who is signed in.
        QVERIFY(auth->isLoading());
        QCoro::Task<void> restoring = auth->tryAutoLogin();
        awaitTask(auth->fetchMajors());
        QCOMPARE(auth->majors().size(), 1);
        // The majors load ending first leaves the restore's loading flag set.
        QVERIFY(auth->isLoading());

        // Opening the gate lets the store's held reads answer, so the restore can finish.
        storeGate.open();
        awaitTask(std::move(restoring));
        QVERIFY(!auth->isLoading());
        QVERIFY(auth->isAuthenticated());
    }

    void theIdentityStaysLoadingUntilItsLookUpAnswers() {
        HeldEcho echo;
        QVERIFY(echo.listen());
        ipEchoUrl = echo.url();
        buildRoot(std::make_unique<FakeAuthRepository>(), std::make_unique<InMemorySecureStore>());
        awaitTask(auth->tryAutoLogin());
        repository->onGetMajors = [] { return oneMajor(); };
        QCoro::Task<void> lookingUp = auth->getIPAddress();
        // Waits until the look-up's request has reached the echo, so the look-up is certainly
        // running while the majors load.
        QTRY_VERIFY(echo.hasRequest());
        awaitTask(auth->fetchMajors());
        QCOMPARE(auth->majors().size(), 1);
        QVERIFY(auth->isLoading());

        // The echo answers only now, so the look-up ends after the majors have loaded.
        echo.answer("10.0.0.7");
        awaitTask(std::move(lookingUp));
        QVERIFY(!auth->isLoading());
        QCOMPARE(auth->ipAddress().value_or(QString()), QString("10.0.0.7"));
    }

    void signOutClearsTheSessionAndLeavesOnlyTheSignInPage_data() {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("serviceFails");
        QTest::newRow("asked") << false << false;
        QTest::newRow("service unreachable") << false << true;
        QTest::newRow("forced") << true << false;
    }
    // Rows: a normal sign-out, one whose service call throws, and a forced one that skips the
    // service. All three must clear the same state.
    void signOutClearsTheSessionAndLeavesOnlyTheSignInPage() {
        QFETCH(bool, forced);
        QFETCH(bool, serviceFails);
        giveIdentity();
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        QVERIFY(awaitTask(auth->signInWithEmail("a@b.id", "x")));
        // Set so the test can check that sign-out removes it.
        Preferences::instance().setStringList("read_notification_ids", {"1", "2"});
        repository->onLogout = [serviceFails]() {
            if (serviceFails) {
                throw AppException("Failed to logout: offline");
            }
        };
        scope->navigator().pushNamed("/main");
        scope->navigator().pushNamed("/profile/term");
        // The sign-out starts from the top of a stack with /main and /profile/term pushed, and
        // must leave only the sign-in page.
        awaitTask(auth->logoutGoogle(scope->navigator().topEntry(), forced));
        QTRY_VERIFY(store->values().isEmpty()); // the stored session is cleared without waiting

        QCOMPARE(scope->navigator().routeNames(), QStringList({"/auth"}));
        QCOMPARE(resets, QStringList({"book", "exam", "media"}));
        // Only a sign-out that is not forced tells the service, and a failing service call does
        // not stop the local sign-out.
        QCOMPARE(repository->calls.contains("logout"), !forced);
        QVERIFY(!auth->user());
        QVERIFY(!auth->isAuthenticated());
        // With nobody signed in, the provider is expected to report verified.
        QVERIFY(auth->isVerified());
        QVERIFY(!Preferences::instance().getStringList("read_notification_ids"));
        QVERIFY(!ApiClient::client().hasBearerToken());
    }

    void aRejectedSessionKeepsTheStoredUserButNotTheToken() {
        giveIdentity();
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        QVERIFY(awaitTask(auth->signInWithEmail("a@b.id", "x")));
        scope->navigator().pushNamed("/main");
        // handleUnauthorized removes only the token and keeps the stored user; a restart over that
        // store then restores nobody.
        awaitTask(auth->handleUnauthorized());
        QVERIFY(!store->values().contains("auth_token"));
        QVERIFY(store->values().contains("user_data"));
        QCOMPARE(scope->navigator().routeNames(), QStringList({"/auth"}));
        QVERIFY(!auth->isAuthenticated());

        buildRoot(std::make_unique<FakeAuthRepository>(), std::move(keepStore));
        awaitTask(auth->tryAutoLogin());
        QVERIFY(!auth->user());
    }

    void theRequestGuardMapsRejectionsToItsTexts_data() {
        // kind and status travel as ints; status 0 means the failure carries no reply.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("401") << int(TransportFailureKind::BadResponse) << 401
                             << AuthProvider::kSessionEndedText << true;
        QTest::newRow("403 without message") << int(TransportFailureKind::BadResponse) << 403
                                             << AuthProvider::kAccountChangedText << true;
        QTest::newRow("connection error passes")
            << int(TransportFailureKind::ConnectionError) << 0 << QString() << false;
        QTest::newRow("500 passes")
            << int(TransportFailureKind::BadResponse) << 500 << QString() << false;
    }
    void theRequestGuardMapsRejectionsToItsTexts() {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, expected);
        QFETCH(bool, signsOut);
        giveIdentity();
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        QVERIFY(awaitTask(auth->signInWithEmail("a@b.id", "x")));
        scope->navigator().pushNamed("/main");

        std::optional<ApiReply> reply;
        if (status) {
            reply = ApiReply{status, QJsonValue()};
        }
        const TransportFailure failure(static_cast<TransportFailureKind>(kind), "failed", reply);
        // The co_return makes the lambda a coroutine, so the throw is stored in its task and
        // raised when the guard awaits it.
        std::function<QCoro::Task<int>()> request = [failure]() -> QCoro::Task<int> {
            throw failure;
            co_return 0;
        };
        QSignalSpy messages(&scope->snackBars(), &SnackBarHost::shown);
        QString text;
        bool passedUnchanged = false;
        try {
            // The guard either rethrows the transport failure unchanged or replaces it with an
            // AppException carrying its own text.
            awaitTask(auth->handleApiRequest<int>(request));
        } catch (const TransportFailure& passed) {
            passedUnchanged = passed.kind() == failure.kind() && passed.statusCode() == status;
        } catch (const AppException& error) {
            text = error.message();
        }
        QCOMPARE(text, expected);
        QCOMPARE(passedUnchanged, expected.isEmpty());
        // QTRY is used because the sign-out may finish after the guard has already thrown.
        QTRY_COMPARE(!auth->isAuthenticated(), signsOut);
        if (signsOut) {
            QCOMPARE(scope->navigator().routeNames(), QStringList({"/auth"}));
            QVERIFY(!repository->calls.contains("logout")); // forced: the service is not told
            QCOMPARE(resets, QStringList({"book", "exam", "media"}));
        }
        // Only the rejected session says that it ended.
        QCOMPARE(messages.size(), status == 401 ? 1 : 0);
    }

    void aBookRequestRejectedByTheServiceSignsOutOnce() {
        // The guard's request goes through the client, which meets the 401 first.
        TestHttpServer service;
        QVERIFY(service.listen());
        service.on("GET", "/api/book/list",
                   TestHttpReply::json(401, QJsonObject{{"message", "Unauthorized"}}));
        // The session is built over the client it signs in on.
        navigatorKey().attach(nullptr);
        // The old root goes first, then a client aimed at this server is installed. The root and
        // the unauthorized action are then set up again over it, as init does.
        scope.reset();
        ApiClient::install(std::make_unique<ApiClient>(
            ApiClientOptions{service.baseUrl() + QStringLiteral("/api/"), QStringLiteral("key")}));
        buildRoot(std::make_unique<FakeAuthRepository>(), std::make_unique<InMemorySecureStore>());
        awaitTask(auth->tryAutoLogin());
        installUnauthorizedAction();
        giveIdentity();
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        QVERIFY(awaitTask(auth->signInWithEmail("a@b.id", "x")));
        // A plain page of the session (the tab shell would start loads of its own).
        scope->navigator().push(new QWidget, RouteSettings{QStringLiteral("/page")});
        int signOuts = 0;
        // Counts every change that shows the signed-out state; a count of one means the client's
        // 401 handling and the guard together sign out only once.
        connect(auth, &AuthProvider::changed, this,
                [&] { signOuts += !auth->isAuthenticated() && !auth->user() ? 1 : 0; });
        QSignalSpy messages(&scope->snackBars(), &SnackBarHost::shown);

        // A real request through the client, so the 401 comes from the server rather than from a
        // thrown failure.
        std::function<QCoro::Task<int>()> request = []() -> QCoro::Task<int> {
            co_await ApiClient::client().get(QStringLiteral("book/list"));
            co_return 1;
        };
        QString text;
        try {
            awaitTask(auth->handleApiRequest<int>(request));
        } catch (const AppException& error) {
            text = error.message();
        }
        QCOMPARE(text, AuthProvider::kSessionEndedText);
        QVERIFY(!auth->isAuthenticated());
        QCOMPARE(signOuts, 1);
        QCOMPARE(resets, QStringList({"book", "exam", "media"}));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(scope->navigator().routeNames(), QStringList({"/auth"}));
    }

    void aRejectionOfAnEarlierSessionKeepsTheNewOne() {
        giveIdentity();
        repository->onLogin = [](const QString&, const QString&) { return withToken(makeUser()); };
        QVERIFY(awaitTask(auth->signInWithEmail("a@b.id", "x")));
        scope->navigator().pushNamed("/main");
        std::function<QCoro::Task<int>()> request = [this]() -> QCoro::Task<int> {
            // While the request is under way the student signs out and in again (the same
            // token comes back); then the service's 401 for the ended session arrives.
            co_await auth->logoutGoogle(scope->navigator().topPage(), false);
            (void)co_await auth->signInWithEmail("a@b.id", "x");
            scope->navigator().pushNamedAndRemoveAll("/main");
            throw TransportFailure(TransportFailureKind::BadResponse, "failed",
                                   ApiReply{401, QJsonValue()});
        };
        QString text;
        try {
            awaitTask(auth->handleApiRequest<int>(request));
        } catch (const AppException& error) {
            text = error.message();
        }
        // The guard still maps the 401 to its text, even though the session it refers to has
        // already been replaced.
        QCOMPARE(text, AuthProvider::kSessionEndedText);
        // A forced sign-out would have ended the session at once.
        QVERIFY(auth->isAuthenticated());
        QVERIFY(auth->user());
        QCOMPARE(scope->navigator().routeNames(), QStringList({"/main"}));
        // The single logout call is the request's own sign-out.
        QCOMPARE(repository->calls.count("logout"), 1);
    }

    void routingDecision_data() {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<int>("user"); // 0 none, 1 complete, 2 unverified, 3 without major
        QTest::addColumn<QString>("route");
        QTest::newRow("first start, even with a session") << false << 1 << "/onboarding";
        QTest::newRow("nobody signed in") << true << 0 << "/auth";
        QTest::newRow("complete user") << true << 1 << "/main";
        QTest::newRow("unverified user") << true << 2 << "/auth";
        QTest::newRow("user without major") << true << 3 << "/auth";
    }
    // User 2 stores an unverified user, and user 3 stores one with an empty major id. After
    // restoring from the store, navigateAutoLogin must leave exactly one route.
    void routingDecision() {
        QFETCH(bool, onboarded);
        QFETCH(int, user);
        QFETCH(QString, route);
        if (user) {
            UserModel stored =
                withToken(makeUser(user != 2, user == 3 ? std::optional<QString>(QString())
                                                        : std::optional<QString>("7")));
            awaitTask(store->write("auth_token", "token-abc"));
            awaitTask(store->write("user_data", QString::fromUtf8(stored.toJson().toJson())));
        }
        awaitTask(auth->tryAutoLogin());
        // The decision is made from a pushed "/" page, which the chosen route replaces.
        scope->navigator().pushNamed("/");
        auth->navigateAutoLogin(onboarded, scope->navigator().topEntry());
        QCOMPARE(scope->navigator().routeNames(), QStringList({route}));
        // Restoring reads only the store, so the repository records no call.
        QVERIFY(repository->calls.isEmpty());
    }
};

QTEST_MAIN(AuthProviderTest)
#include "tst_auth_provider.moc"
