// The development service's HTTP front under load: password hashing off the service's thread,
// the order of replies on one connection, and the body limit checked before the body is read.
#include "accounts/account_store.h"
#include "accounts/password_hashing.h"
#include "core/service_config.h"
#include "core/service_context.h"
#include "dev_service.h"
#include "support/service_request_log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace velora::dev {

namespace {

const QString kDemoPassword = QStringLiteral("rahasia123");
const QString kStudentEmail = QStringLiteral("mahasiswa@velora.id");
// Upper bound in milliseconds for every wait in this file; the QTRY macros and QTest::qWaitFor
// keep running the event loop until their condition holds or this time runs out.
constexpr int kWaitMs = 30000;

// Password functions that wait until the test lets them go. Hashes that have started and wait
// are counted, so a test can wait for that state.
class HeldHashing {
public:
    HeldHashing() = default;
    // Copying is deleted because the functions handed out capture this, so a copy would leave them
    // blocking on the source object's mutex and flag.
    HeldHashing(const HeldHashing&) = delete;
    HeldHashing& operator=(const HeldHashing&) = delete;
    // Releasing before destruction wakes any hash still parked in waitForRelease, so no service
    // thread stays blocked on this object's condition variable once the holder goes away.
    ~HeldHashing() { release(); }

    // Wraps a default-constructed PasswordFunctions: each returned function parks in
    // waitForRelease and then delegates to the real hash or verify. The real functions are
    // captured by value, so delegation does not depend on this local. The captured this must
    // outlive every call, which is why cleanup resets m_hashing last.
    PasswordFunctions functions() {
        const PasswordFunctions real;
        return PasswordFunctions{[this, real](const QString& password) {
                                     waitForRelease();
                                     return real.hash(password);
                                 },
                                 [this, real](const QString& password, const QString& encoded) {
                                     waitForRelease();
                                     return real.verify(password, encoded);
                                 }};
    }

    // Tests poll this count to learn that a request has reached its password step and is parked
    // there.
    int waiting() const {
        const std::lock_guard lock(m_mutex);
        return m_waiting;
    }

    // The flag latches and is never cleared, so a second release (cleanup, then the destructor) is
    // harmless, and any hash started after release runs without waiting; notify_all wakes every
    // parked thread at once.
    void release() {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_releasedChanged.notify_all();
    }

private:
    // Counting up before the wait and down after it, under the same mutex, makes waiting() report
    // exactly the threads parked now. If already released, the predicate is true at once and the
    // lock is never dropped, so waiting() never sees that hash.
    void waitForRelease() {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_releasedChanged.wait(lock, [this] { return m_released; });
        --m_waiting;
    }

    // Mutable so the const waiting() can lock it.
    mutable std::mutex m_mutex;
    std::condition_variable m_releasedChanged;
    int m_waiting = 0;
    bool m_released = false;
};

// Status parsed from the status line; body holds exactly Content-Length bytes.
struct RawReply {
    int status = 0;
    QByteArray body;
};

// One connection written to by hand, its replies read back in the order they came.
class RawConnection {
public:
    // The connection is started asynchronously, so waitConnected must succeed before send. The
    // proxy is turned off so loopback traffic goes straight to the service.
    explicit RawConnection(quint16 port) {
        m_socket.setProxy(QNetworkProxy::NoProxy);
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }

    bool waitConnected() {
        return QTest::qWaitFor(
            [this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, kWaitMs);
    }

    // Flushing writes the bytes out at once instead of leaving them buffered until the event loop
    // runs, so the two pieces of a split head leave in order before the test starts waiting.
    void send(const QByteArray& bytes) {
        m_socket.write(bytes);
        m_socket.flush();
    }

    // The complete replies so far.
    QList<RawReply> replies() {
        // Received bytes accumulate across calls and the whole buffer is parsed again from its
        // start each time, so earlier replies are returned again; callers compare the size and
        // index from 0.
        m_received += m_socket.readAll();
        QList<RawReply> complete;
        qsizetype start = 0;
        while (true) {
            // A reply whose head has not fully arrived ends the scan; a later call retries with
            // more bytes.
            const qsizetype headEnd = m_received.indexOf("\r\n\r\n", start);
            if (headEnd < 0) {
                break;
            }
            const QByteArray head = m_received.mid(start, headEnd - start);
            qsizetype length = 0;
            // The name is matched case-insensitively; a head without Content-Length gives length
            // 0, a head-only reply.
            for (const QByteArray& line : head.split('\n')) {
                if (line.toLower().startsWith("content-length:")) {
                    // Splitting on '\n' leaves a trailing '\r'; for the line "Content-Length:
                    // 57\r" the text after ':' is " 57\r", trimmed to "57", giving 57.
                    length = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
                }
            }
            const qsizetype bodyStart = headEnd + 4;
            // The body has not fully arrived yet, so this reply and any after it wait for a later
            // call.
            if (m_received.size() - bodyStart < length) {
                break;
            }
            complete.append(
                RawReply{head.split(' ').value(1).toInt(), m_received.mid(bodyStart, length)});
            // The next reply begins right after this body, so replies sent back to back on one
            // connection come out in arrival order.
            start = bodyStart + length;
        }
        return complete;
    }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

// Content-Length is the body size in bytes, so an empty body sends 0. Each extra header must end
// in "\r\n" because it goes straight before the blank line.
QByteArray rawRequest(const QByteArray& method, const QByteArray& path, const QByteArray& body,
                      const QByteArray& extraHeaders = {}) {
    return method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nx-api-key: velora-dev-key\r\n" +
           "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n" + extraHeaders + "\r\n" + body;
}

// tokenOf reads the token from data.token in the reply to this body.
QByteArray signInBody(const QString& email, const QString& password) {
    return QJsonDocument(QJsonObject{{"email", email},
                                     {"password", password},
                                     {"with_token", "true"},
                                     {"device_name", "DESKTOP-TEST"},
                                     {"device_type", "Windows 11 Pro"},
                                     {"ip_address", "127.0.0.1"}})
        .toJson(QJsonDocument::Compact);
}

// Password and confirmation are both kDemoPassword, so only the address differs between sign-ups.
QByteArray registrationBody(const QString& email) {
    return QJsonDocument(QJsonObject{{"email", email},
                                     {"password", kDemoPassword},
                                     {"password_confirmation", kDemoPassword},
                                     {"full_name", "Rina Kusuma"},
                                     {"major_id", "3"}})
        .toJson(QJsonDocument::Compact);
}

// Yields 0 when the reply carries no HTTP status, since an invalid QVariant converts to 0.
int statusOf(const QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

// Qt calls init before and cleanup after every test function and every data row, so each row gets
// its own freshly started service.
class TestDevServiceHttp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aSlowHashHoldsUpNoOtherRequest_data();
    void aSlowHashHoldsUpNoOtherRequest();
    void signInReadsTheAccountAgainAfterTheHash_data();
    void signInReadsTheAccountAgainAfterTheHash();
    void twoSignUpsOfOneAddressMakeOneAccount();
    void repliesOnOneConnectionKeepTheirOrder();

    void aBodyOverTheLimitIsRefusedBeforeItIsSent_data();
    void aBodyOverTheLimitIsRefusedBeforeItIsSent();
    void aBodyWithinTheLimitIsRead();

private:
    QNetworkReply* send(const QByteArray& method, const QString& path, const QByteArray& body = {},
                        const QString& token = {});
    QString tokenOf(const QString& email);

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<HeldHashing> m_hashing;
};

// Hashing is held only after a test installs m_hashing->functions(), so requests made before that,
// such as tokenOf, hash normally.
void TestDevServiceHttp::init() {
    m_service = std::make_unique<DevService>();
    QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
    m_network = std::make_unique<QNetworkAccessManager>();
    m_network->setProxy(QNetworkProxy::NoProxy);
    m_hashing = std::make_unique<HeldHashing>();
}

// Held hashes are let go first: the service waits for its running work when it ends.
void TestDevServiceHttp::cleanup() {
    m_hashing->release();
    m_network.reset();
    m_service.reset();
    // Reset last, after the service is gone, so no password function capturing this can still run
    // against a destroyed HeldHashing.
    m_hashing.reset();
}

// The path is appended to baseUrl as given. Reparenting ties the reply's lifetime to the test
// object instead of the manager, which cleanup deletes.
QNetworkReply* TestDevServiceHttp::send(const QByteArray& method, const QString& path,
                                        const QByteArray& body, const QString& token) {
    QNetworkRequest request(QUrl(m_service->baseUrl() + path));
    request.setRawHeader("x-api-key", m_service->apiKey().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token.isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    }
    QNetworkReply* reply = m_network->sendCustomRequest(request, method, body);
    reply->setParent(this);
    return reply;
}

// Returns an empty string on timeout, and also when the reply has no data.token, because a missing
// JSON value converts to an empty string.
QString TestDevServiceHttp::tokenOf(const QString& email) {
    QNetworkReply* reply = send("POST", "auth/login/email", signInBody(email, kDemoPassword));
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, kWaitMs)) {
        return {};
    }
    return QJsonDocument::fromJson(reply->readAll())
        .object()
        .value("data")
        .toObject()
        .value("token")
        .toString();
}

// Each row is a request that must hash or verify a password: a wrong-password sign-in answered
// 422, a sign-up answered 200, and a password change that needs a token, answered 200.
void TestDevServiceHttp::aSlowHashHoldsUpNoOtherRequest_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("needsToken");
    QTest::addColumn<int>("status");

    const QString studentUuid = QStringLiteral("0b6f3d2e-8c4a-4f7b-9e1d-2a3b4c5d6e01");
    QTest::newRow("sign-in with a wrong password")
        << QByteArray("POST") << "auth/login/email" << signInBody(kStudentEmail, "salah-sekali")
        << false << 422;
    QTest::newRow("sign-up") << QByteArray("POST") << "auth/register"
                             << registrationBody("rina@kampus.id") << false << 200;
    QTest::newRow("password change")
        << QByteArray("PUT") << "user/updatePassword/" + studentUuid
        << QJsonDocument(QJsonObject{{"current_password", kDemoPassword},
                                     {"password", "kata-baru"},
                                     {"password_confirmation", "kata-baru"},
                                     {"reset_password", false}})
               .toJson(QJsonDocument::Compact)
        << true << 200;
}

void TestDevServiceHttp::aSlowHashHoldsUpNoOtherRequest() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(bool, needsToken);
    QFETCH(int, status);

    // The token is fetched before the held functions are installed, so this sign-in is not held.
    const QString token = needsToken ? tokenOf(kStudentEmail) : QString();
    QVERIFY(!needsToken || !token.isEmpty());
    m_service->setPasswordFunctions(m_hashing->functions());

    QNetworkReply* hashing = send(method, path, body, token);
    // One parked hash proves the request has reached its password step before the second request
    // is sent.
    QTRY_COMPARE_WITH_TIMEOUT(m_hashing->waiting(), 1, kWaitMs);

    QNetworkReply* list = send("GET", "major/list");
    // The list request finishing while the first request is still parked shows that hashing does
    // not occupy the thread that serves other requests.
    QTRY_VERIFY_WITH_TIMEOUT(list->isFinished(), kWaitMs);
    QCOMPARE(statusOf(list), 200);
    QVERIFY(!hashing->isFinished());

    // Only after release may the held request finish, with the row's expected status.
    m_hashing->release();
    QTRY_VERIFY_WITH_TIMEOUT(hashing->isFinished(), kWaitMs);
    QCOMPARE(statusOf(hashing), status);
}

// Unchanged account: the sign-in succeeds and opens one session. Password replaced during the
// hash: 422 and no session.
void TestDevServiceHttp::signInReadsTheAccountAgainAfterTheHash_data() {
    QTest::addColumn<bool>("passwordChanges");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("sessions");

    QTest::newRow("account unchanged") << false << 200 << 1;
    QTest::newRow("password changed meanwhile") << true << 422 << 0;
}

void TestDevServiceHttp::signInReadsTheAccountAgainAfterTheHash() {
    QFETCH(bool, passwordChanges);
    QFETCH(int, status);
    QFETCH(int, sessions);

    m_service->setPasswordFunctions(m_hashing->functions());
    QNetworkReply* signIn =
        send("POST", "auth/login/email", signInBody(kStudentEmail, kDemoPassword));
    // While verify is parked, the check is being made against the hash read before the change.
    QTRY_COMPARE_WITH_TIMEOUT(m_hashing->waiting(), 1, kWaitMs);
    if (passwordChanges) {
        AccountStore& accounts = m_service->context().accounts;
        Account account = *accounts.findByEmail(kStudentEmail);
        // The new hash is made directly through PasswordHasher, not the held functions, so this
        // write does not block the test thread.
        account.passwordHash = PasswordHasher::hash(QStringLiteral("kata-lain"), 1);
        accounts.update(account);
    }

    m_hashing->release();
    QTRY_VERIFY_WITH_TIMEOUT(signIn->isFinished(), kWaitMs);
    // 422 in the changed row shows the outcome follows the stored account after the verify, not
    // only the hash it verified against.
    QCOMPARE(statusOf(signIn), status);
    QCOMPARE(m_service->activeSessionCount(kStudentEmail), sessions);
}

void TestDevServiceHttp::twoSignUpsOfOneAddressMakeOneAccount() {
    const QString email = QStringLiteral("kembar@kampus.id");
    m_service->setPasswordFunctions(m_hashing->functions());
    QNetworkReply* first = send("POST", "auth/register", registrationBody(email));
    QNetworkReply* second = send("POST", "auth/register", registrationBody(email));
    // A count of 2 needs both sign-ups parked at the same time, on two threads, so neither
    // finished before the other started.
    QTRY_COMPARE_WITH_TIMEOUT(m_hashing->waiting(), 2, kWaitMs);

    m_hashing->release();
    QTRY_VERIFY_WITH_TIMEOUT(first->isFinished() && second->isFinished(), kWaitMs);
    QList<int> statuses{statusOf(first), statusOf(second)};
    // Which sign-up wins is not fixed, so the statuses are sorted before comparing; exactly one
    // 200 and one 422 must remain.
    std::sort(statuses.begin(), statuses.end());
    QCOMPARE(statuses, (QList<int>{200, 422}));
    const QList<Account> accounts = m_service->accounts();
    QCOMPARE(std::count_if(accounts.cbegin(), accounts.cend(),
                           [&email](const Account& account) { return account.email == email; }),
             1);
}

// A reply that is ready early waits for the ones before it on its connection.
void TestDevServiceHttp::repliesOnOneConnectionKeepTheirOrder() {
    // The log records requests the service has handled. Its count below shows the GET was served
    // while the sign-in was still parked, so its reply was ready early.
    test::ServiceRequestLog log;
    m_service->setPasswordFunctions(m_hashing->functions());
    // The raw connection uses the port directly, so paths carry the full /api/ prefix.
    RawConnection connection(m_service->port());
    QVERIFY(connection.waitConnected());

    connection.send(
        rawRequest("POST", "/api/auth/login/email", signInBody(kStudentEmail, "salah-sekali")));
    QTRY_COMPARE_WITH_TIMEOUT(m_hashing->waiting(), 1, kWaitMs);
    connection.send(rawRequest("GET", "/api/major/list", {}));
    QTRY_COMPARE_WITH_TIMEOUT(log.count("GET", "/api/major/list"), 1, kWaitMs);

    m_hashing->release();
    QTRY_COMPARE_WITH_TIMEOUT(connection.replies().size(), 2, kWaitMs);
    // Parsed again because replies() returns every complete reply each time.
    const QList<RawReply> replies = connection.replies();
    // The slower sign-in's 422 comes first even though the list reply was ready first.
    QCOMPARE(replies.at(0).status, 422);
    QCOMPARE(replies.at(1).status, 200);
    QVERIFY(QJsonDocument::fromJson(replies.at(1).body).object().value("data").isArray());
}

void TestDevServiceHttp::aBodyOverTheLimitIsRefusedBeforeItIsSent_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("splitAt");

    // One byte over the default ServiceConfig limit; only heads are sent, never a body.
    const QByteArray overLimit = QByteArray::number(ServiceConfig{}.maxBodyBytes + 1);
    const QByteArray head = "POST /api/auth/register HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "x-api-key: velora-dev-key\r\nContent-Type: application/json\r\n"
                            "Content-Length: " +
                            overLimit + "\r\n\r\n";
    QTest::newRow("head in one piece") << head << 0;
    // Splitting at byte 40 makes the head arrive in two writes, so the limit must be found from a
    // head read across more than one piece.
    QTest::newRow("head in two pieces") << head << 40;
    // A lower-case header name, and 99999999999 is far beyond 2147483647 and even 4294967295, so
    // the length must be compared without overflowing.
    QTest::newRow("lower-case name, a far larger length")
        << QByteArray("POST /api/auth/register HTTP/1.1\r\nhost: 127.0.0.1\r\n"
                      "content-length: 99999999999\r\n\r\n")
        << 0;
    // 413 rather than a key error shows that the size check runs before the key check.
    QTest::newRow("without the API key")
        << QByteArray("PUT /api/user/update/x HTTP/1.1\r\nContent-Length: " + overLimit +
                      "\r\n\r\n")
        << 0;
}

// No byte of the body is ever sent: the refusal can only come from the head.
void TestDevServiceHttp::aBodyOverTheLimitIsRefusedBeforeItIsSent() {
    QFETCH(QByteArray, head);
    QFETCH(int, splitAt);

    test::ServiceRequestLog log;
    RawConnection connection(m_service->port());
    QVERIFY(connection.waitConnected());
    // The pieces are sent in order, the second only after the first has been written.
    if (splitAt > 0) {
        connection.send(head.left(splitAt));
        connection.send(head.mid(splitAt));
    } else {
        connection.send(head);
    }

    QTRY_COMPARE_WITH_TIMEOUT(connection.replies().size(), 1, kWaitMs);
    const RawReply reply = connection.replies().first();
    QCOMPARE(reply.status, 413);
    const QJsonObject envelope = QJsonDocument::fromJson(reply.body).object();
    QCOMPARE(envelope.value("message").toString(), QString("Isi permintaan terlalu besar."));
    QVERIFY(envelope.contains("data"));
    // Exactly one log line: the request line cut before " HTTP/", as in "POST /api/auth/register
    // -> 413".
    QCOMPARE(log.lines(),
             QStringList{QStringLiteral("%1 -> 413")
                             .arg(QString::fromLatin1(head.left(head.indexOf(" HTTP/"))))});
    // The service goes on serving.
    QNetworkReply* list = send("GET", "major/list");
    QTRY_VERIFY_WITH_TIMEOUT(list->isFinished(), kWaitMs);
    QCOMPARE(statusOf(list), 200);
}

// A body of exactly the limit passes the gate and reaches its route (which refuses it as JSON).
void TestDevServiceHttp::aBodyWithinTheLimitIsRead() {
    RawConnection connection(m_service->port());
    QVERIFY(connection.waitConnected());
    // maxBodyBytes copies of '{' from the running service's own config: exactly at the limit, and
    // not valid JSON, so the 400 proves the body got past the size gate to JSON parsing.
    const QByteArray body(m_service->context().config.maxBodyBytes, '{');
    connection.send(rawRequest("POST", "/api/auth/register", body));
    QTRY_COMPARE_WITH_TIMEOUT(connection.replies().size(), 1, kWaitMs);
    const RawReply reply = connection.replies().first();
    QCOMPARE(reply.status, 400);
    QCOMPARE(QJsonDocument::fromJson(reply.body).object().value("message").toString(),
             QString("Isi permintaan bukan JSON yang valid."));
}

} // namespace velora::dev

// QTEST_MAIN supplies the application object whose event loop the QTRY waits run.
QTEST_MAIN(velora::dev::TestDevServiceHttp)
#include "tst_devservice_http.moc"
