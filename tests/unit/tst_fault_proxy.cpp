/*
 * Tests the fault proxy placed between a client and a TestHttpServer whose fallback answers every
 * path with "service:" plus that path. Each test gets a fresh service, a proxy started toward it
 * and a network access manager; requests go through the manager (`send`) or over a bare socket
 * (`sendRaw`). Rules added to the proxy decide per request whether it forwards, delays, answers
 * itself, drops the reply, closes at once, or holds the request or the reply. The tests compare
 * what the client saw, gathered in an Outcome that signal handlers fill in later, with the
 * service's recorded requests and the proxy's counters and draw logs. Every test waits on
 * `finished` before reading an Outcome.
 */
#include "support/fault_proxy.h"
#include "support/test_http_server.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace velora;
using namespace velora::test;
using namespace std::chrono_literals;

// Lets the data-driven test keep whole rules in a column.
Q_DECLARE_METATYPE(velora::test::FaultRule)

// What a client saw of one request.
struct Outcome {
    // Set last by the reply or disconnect handler; the tests poll it with QTRY or qWaitFor before
    // reading the other fields.
    bool finished = false;
    int status = 0; // 0: the connection closed without an answer
    // Only `send` fills this; `sendRaw` leaves NoError, and its rows tell failures apart by status
    // 0 instead.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
};

class FaultProxyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void actsOnRequestsByRule_data();
    void actsOnRequestsByRule();
    void heldRequestReachesServiceOnlyWhenReleased();
    void heldReplyComesAfterServiceAnswered();
    void ruleWindowCountsItsOwnMatches();
    void randomRuleDrawsTheSameOutcomesForTheSameSeed();
    void refusingStopsConnectsUntilListeningAgain();
    void passesMethodQueryHeadersAndBodyUnchanged();
    void keepAliveCarriesTheNextRequests_data();
    void keepAliveCarriesTheNextRequests();

private:
    // Over a bare socket: one request, read until the proxy closes. Unlike the network access
    // manager, this never sends anything again on its own.
    std::shared_ptr<Outcome> sendRaw(const QByteArray& method, const QByteArray& path,
                                     const QByteArray& body = {});
    std::shared_ptr<Outcome> send(const QByteArray& method, const QString& pathAndQuery,
                                  const QByteArray& body = {});

    std::unique_ptr<TestHttpServer> m_service;
    std::unique_ptr<FaultProxy> m_proxy;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// The fallback echoes the path, so a body of "service:/a/b" proves the request reached the service
// and names which path arrived there; a QVERIFY failing here fails the test before it runs.
void FaultProxyTest::init() {
    m_service = std::make_unique<TestHttpServer>();
    QVERIFY(m_service->listen());
    m_service->setFallback([](const RecordedRequest& request) {
        return TestHttpReply::raw(200, "service:" + request.path.toLatin1(), "text/plain");
    });
    m_proxy = std::make_unique<FaultProxy>();
    QVERIFY(m_proxy->start(QUrl(m_service->baseUrl())));
    m_network = std::make_unique<QNetworkAccessManager>();
}

// Torn down in reverse order of creation: the client goes before the proxy it talks to, and the
// proxy before the service it forwards to.
void FaultProxyTest::cleanup() {
    m_network.reset();
    m_proxy.reset();
    m_service.reset();
}

std::shared_ptr<Outcome> FaultProxyTest::send(const QByteArray& method, const QString& pathAndQuery,
                                              const QByteArray& body) {
    auto outcome = std::make_shared<Outcome>();
    // `route` turns a service URL into one that goes through the proxy; the query stays in
    // `pathAndQuery`, so tests can check that it passes.
    QNetworkRequest request(QUrl(m_proxy->route(m_service->baseUrl() + pathAndQuery)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = m_network->sendCustomRequest(request, method, body);
    // The lambda holds its own copy of the shared pointer, so the Outcome outlives this call and
    // the caller reads it once `finished` is set.
    connect(reply, &QNetworkReply::finished, this, [reply, outcome] {
        outcome->finished = true;
        outcome->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        outcome->error = reply->error();
        outcome->body = reply->readAll();
        reply->deleteLater();
    });
    return outcome;
}

std::shared_ptr<Outcome> FaultProxyTest::sendRaw(const QByteArray& method, const QByteArray& path,
                                                 const QByteArray& body) {
    auto outcome = std::make_shared<Outcome>();
    // Parented to the test object and deleted on disconnect; the outcome is complete only when the
    // proxy closes the connection.
    auto* socket = new QTcpSocket(this);
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this,
            [socket, received] { *received += socket->readAll(); });
    connect(socket, &QTcpSocket::disconnected, this, [socket, received, outcome] {
        *received += socket->readAll();
        // With no header block the status stays 0 and the body stays empty, which is what the
        // close and drop rows expect from a connection that ended without an answer.
        const qsizetype headEnd = received->indexOf("\r\n\r\n");
        if (headEnd > 0) {
            // The status comes from the first line, e.g. "HTTP/1.1 503 Service Unavailable" split
            // on spaces gives "503" as the second field.
            outcome->status = received->left(received->indexOf("\r\n")).split(' ').value(1).toInt();
            outcome->body = received->mid(headEnd + 4);
        }
        outcome->finished = true;
        socket->deleteLater();
    });
    socket->connectToHost(QHostAddress::LocalHost, m_proxy->port());
    // A complete request with Content-Length, so the proxy can tell where the body ends even when
    // it is empty.
    socket->write(method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
    return outcome;
}

void FaultProxyTest::actsOnRequestsByRule_data() {
    QTest::addColumn<FaultRule>("rule");
    QTest::addColumn<int>("status");      // 0: no HTTP answer at all
    QTest::addColumn<QByteArray>("body"); // what the client reads
    QTest::addColumn<int>("forwarded");   // requests the service received

    // A rule for another path with a 500 does nothing to GET /a/b, which is forwarded and answered
    // by the service.
    QTest::newRow("no rule acts: forwarded")
        << FaultRule::answer("GET", "/other", 500) << 200 << QByteArray("service:/a/b") << 1;
    QTest::newRow("forward") << FaultRule::forward("GET", "/a/b") << 200
                             << QByteArray("service:/a/b") << 1;
    QTest::newRow("answer 401 without forwarding")
        << FaultRule::answer("GET", "/a/b", 401, R"({"message":"Unauthorized"})") << 401
        << QByteArray(R"({"message":"Unauthorized"})") << 0;
    QTest::newRow("answer 503, prefix match")
        << FaultRule::answer("", "/a/*", 503, "down") << 503 << QByteArray("down") << 0;
    // dropReply forwards first (one request at the service) and then gives the client nothing;
    // closeAtOnce closes before forwarding (none at the service).
    QTest::newRow("drop reply after forwarding")
        << FaultRule::dropReply("GET", "/a/b") << 0 << QByteArray() << 1;
    QTest::newRow("close at once")
        << FaultRule::closeAtOnce("GET", "/a/b") << 0 << QByteArray() << 0;
    QTest::newRow("delay") << FaultRule::delay("GET", "/a/b", 50ms) << 200
                           << QByteArray("service:/a/b") << 1;
    QTest::newRow("other method is not matched")
        << FaultRule::answer("POST", "/a/b", 500) << 200 << QByteArray("service:/a/b") << 1;
}

// Every row sends one GET /a/b over a bare socket, so `requestCount` is 1 whatever the rule did,
// while the service count shows whether it was forwarded.
void FaultProxyTest::actsOnRequestsByRule() {
    QFETCH(FaultRule, rule);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, forwarded);

    m_proxy->add(rule);
    const auto outcome = sendRaw("GET", "/a/b");
    QTRY_VERIFY(outcome->finished);
    QCOMPARE(outcome->status, status);
    QCOMPARE(outcome->body, body);
    QCOMPARE(m_service->requests().size(), forwarded);
    QCOMPARE(m_proxy->requestCount("GET", QStringLiteral("/a/b")), 1);
}

void FaultProxyTest::heldRequestReachesServiceOnlyWhenReleased() {
    QSignalSpy held(m_proxy.get(), &FaultProxy::requestHeld);
    // holdRequest keeps the request at the proxy: the service sees nothing and the client waits
    // until `releaseRequests`.
    m_proxy->add(FaultRule::holdRequest("POST", "/login"));
    const auto outcome = send("POST", QStringLiteral("/login"), "{}");

    QTRY_COMPARE(m_proxy->heldRequestCount(), 1);
    QCOMPARE(held.size(), 1);
    QCOMPARE(m_service->requests().size(), 0);
    QVERIFY(!outcome->finished);

    m_proxy->releaseRequests();
    QTRY_VERIFY(outcome->finished);
    QCOMPARE(outcome->status, 200);
    QCOMPARE(m_service->requests().size(), 1);
    QCOMPARE(m_proxy->heldRequestCount(), 0);
}

void FaultProxyTest::heldReplyComesAfterServiceAnswered() {
    // holdReply forwards and lets the service answer, then holds that answer; the third argument
    // of `replyHeld` is the service's status, checked below as 200.
    m_proxy->add(FaultRule::holdReply("POST", "/login"));
    m_proxy->add(FaultRule::holdReply("POST", "/again"));
    QSignalSpy held(m_proxy.get(), &FaultProxy::replyHeld);
    const auto first = send("POST", QStringLiteral("/login"), "{}");
    const auto second = send("POST", QStringLiteral("/again"), "{}");

    QTRY_COMPARE(m_proxy->heldReplyCount(), 2);
    QCOMPARE(held.size(), 2);
    QCOMPARE(held.first().at(2).toInt(), 200);
    QCOMPARE(m_service->requests().size(), 2);
    QVERIFY(!first->finished);
    QVERIFY(!second->finished);

    m_proxy->clearRules();
    m_proxy->releaseReplies();
    QTRY_VERIFY(first->finished);
    QTRY_VERIFY(second->finished);
    QCOMPARE(first->status, 200);
    QCOMPARE(first->body, QByteArray("service:/login"));
    QCOMPARE(second->body, QByteArray("service:/again"));

    // `dropHeld` discards a held reply: the raw client sees the connection close with status 0,
    // yet the service did get the request and its body, making three requests in all.
    m_proxy->add(FaultRule::holdReply("POST", "/login"));
    const auto lost = sendRaw("POST", "/login", "{}");
    QTRY_COMPARE(m_proxy->heldReplyCount(), 1);
    m_proxy->dropHeld();
    QTRY_VERIFY(lost->finished);
    QCOMPARE(lost->status, 0);
    QCOMPARE(m_service->requests().size(), 3);
    QCOMPARE(m_service->requests().last().body, QByteArray("{}"));
}

void FaultProxyTest::ruleWindowCountsItsOwnMatches() {
    // Matches 2 and 3 get a 500; 1 and 4 pass.
    const int rule = m_proxy->add(FaultRule::answer("GET", "/list", 500).after(1).times(2));
    QList<int> statuses;
    for (int i = 0; i < 4; ++i) {
        // The query differs per request, yet every one matches "/list", so matching ignores the
        // query.
        const auto outcome = send("GET", QStringLiteral("/list?page=%1").arg(i));
        QTRY_VERIFY(outcome->finished);
        statuses << outcome->status;
    }
    QCOMPARE(statuses, (QList<int>{200, 500, 500, 200}));
    QCOMPARE(m_proxy->ruleMatchCount(rule), 4);
    QCOMPARE(m_proxy->requestCount("GET", QStringLiteral("/list")), 4);
    QCOMPARE(m_proxy->requestCount("", QStringLiteral("/l*")), 4);
    QCOMPARE(m_proxy->requestCount("POST", QStringLiteral("/list")), 0);

    // nth(2) acts only on the second match, giving 200, 503, 200.
    m_proxy->add(FaultRule::answer("GET", "/nth", 503).nth(2));
    QList<int> nth;
    for (int i = 0; i < 3; ++i) {
        const auto outcome = send("GET", QStringLiteral("/nth"));
        QTRY_VERIFY(outcome->finished);
        nth << outcome->status;
    }
    QCOMPARE(nth, (QList<int>{200, 503, 200}));
}

void FaultProxyTest::randomRuleDrawsTheSameOutcomesForTheSameSeed() {
    RandomFaults faults;
    faults.seed = 21;
    faults.minDelay = 5ms;
    faults.maxDelay = 10ms;
    // Two rules with seed 21 must draw the same sequence of outcomes, and seed 22 a different one.
    const int first = m_proxy->add(FaultRule::random("GET", "/first", faults));
    const int second = m_proxy->add(FaultRule::random("GET", "/second", faults));
    faults.seed = 22;
    const int other = m_proxy->add(FaultRule::random("GET", "/other", faults));

    // Uses the bare socket because it never resends, so each draw maps to exactly one request; a
    // 10 s time-out returns an empty list, which then fails the size check instead of hanging.
    const auto outcomesOf = [this](const QByteArray& path) {
        QList<int> statuses;
        for (int i = 0; i < 40; ++i) {
            const auto outcome = sendRaw("GET", path);
            if (!QTest::qWaitFor([&outcome] { return outcome->finished; }, 10000)) {
                return QList<int>{};
            }
            statuses << outcome->status;
        }
        return statuses;
    };
    const QList<int> firstStatuses = outcomesOf("/first");
    QCOMPARE(firstStatuses.size(), 40);
    QCOMPARE(outcomesOf("/second"), firstStatuses);
    // Sent only so the "/other" rule has a draw log to compare.
    outcomesOf("/other");

    // Draw lines read like "GET /first: 503"; keeping the part after ": " lets logs for different
    // paths be compared.
    const auto outcomes = [](QStringList draws) {
        for (QString& line : draws) {
            line = line.section(QStringLiteral(": "), 1);
        }
        return draws;
    };
    const QStringList drawn = outcomes(m_proxy->randomDraws(first));
    QCOMPARE(drawn.size(), 40);
    QCOMPARE(outcomes(m_proxy->randomDraws(second)), drawn);
    QVERIFY(outcomes(m_proxy->randomDraws(other)) != drawn);
    // What the client saw is what was drawn, and every kind of fault turns up in 40 draws.
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        // "503" expects 503, "pass" or any "delay…" expects the service's 200, and the rest ("drop
        // reply", "close") expect 0, meaning no answer.
        const int expected =
            drawn.at(i) == QLatin1String("503") ? 503
            : drawn.at(i) == QLatin1String("pass") || drawn.at(i).startsWith(QLatin1String("delay"))
                ? 200
                : 0;
        QCOMPARE(firstStatuses.at(i), expected);
    }
    for (const QString& kind :
         {QStringLiteral("pass"), QStringLiteral("delay"), QStringLiteral("drop reply"),
          QStringLiteral("503"), QStringLiteral("close")}) {
        QVERIFY2(std::any_of(drawn.cbegin(), drawn.cend(),
                             [&kind](const QString& line) { return line.startsWith(kind); }),
                 qPrintable(kind));
    }
    QVERIFY(m_proxy->randomDraws(first).first().startsWith(QLatin1String("GET /first: ")));
}

void FaultProxyTest::refusingStopsConnectsUntilListeningAgain() {
    // While refusing, a connect fails with ConnectionRefusedError and the proxy sees no request;
    // after listening again, the same request is served and shows up in `seen`.
    QVERIFY(m_proxy->setRefusing(true));
    const auto refused = send("GET", QStringLiteral("/a"));
    QTRY_VERIFY(refused->finished);
    QCOMPARE(refused->error, QNetworkReply::ConnectionRefusedError);
    QCOMPARE(m_proxy->seen().size(), 0);

    QVERIFY(m_proxy->setRefusing(false));
    const auto served = send("GET", QStringLiteral("/a"));
    QTRY_VERIFY(served->finished);
    QCOMPARE(served->status, 200);
    QCOMPARE(m_proxy->seen(), QStringList{QStringLiteral("GET /a")});
}

void FaultProxyTest::passesMethodQueryHeadersAndBodyUnchanged() {
    m_service->on("PUT", "/user/7",
                  TestHttpReply::json(201, QJsonObject{{"data", QJsonObject{{"id", 7}}}}));
    // The query includes "%20", which must reach the service still encoded, as the check on
    // `forwarded.query` shows.
    QNetworkRequest request(QUrl(m_proxy->route(m_service->baseUrl() + "/user/7?x=1&y=%20")));
    request.setRawHeader("x-api-key", "key");
    request.setRawHeader("Authorization", "Bearer abc");
    QNetworkReply* reply = m_network->put(request, QByteArray(R"({"name":"Budi"})"));
    QTRY_VERIFY(reply->isFinished());
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    // The Content-Type comes from the service's JSON reply, so reply headers pass back through the
    // proxy too.
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
             QStringLiteral("application/json"));
    QCOMPARE(reply->readAll(), QByteArray(R"({"data":{"id":7}})"));
    delete reply;

    QCOMPARE(m_service->requests().size(), 1);
    const RecordedRequest& forwarded = m_service->requests().first();
    QCOMPARE(forwarded.method, QByteArray("PUT"));
    QCOMPARE(forwarded.query, QByteArray("x=1&y=%20"));
    QCOMPARE(forwarded.header("x-api-key"), QByteArray("key"));
    QCOMPARE(forwarded.header("Authorization"), QByteArray("Bearer abc"));
    QCOMPARE(forwarded.body, QByteArray(R"({"name":"Budi"})"));
}

void FaultProxyTest::keepAliveCarriesTheNextRequests_data() {
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<int>("connections");
    QTest::newRow("one request per connection") << false << 3;
    // With keep-alive off, each of the three requests needs its own connection; with it on, one
    // connection carries all three.
    QTest::newRow("kept alive") << true << 1;
}

void FaultProxyTest::keepAliveCarriesTheNextRequests() {
    QFETCH(bool, keepAlive);
    QFETCH(int, connections);
    m_proxy->setKeepAlive(keepAlive);
    for (const QString& path : {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")}) {
        const auto outcome = send("POST", path, "{}");
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(outcome->status, 200);
        QCOMPARE(outcome->body, "service:" + path.toLatin1());
    }
    QCOMPARE(m_proxy->seen(), (QStringList{"POST /a", "POST /b", "POST /c"}));
    // `seen` lists every request in order either way; only the connection count differs between
    // the rows.
    QCOMPARE(m_proxy->connectionCount(), connections);
}

QTEST_MAIN(FaultProxyTest)
#include "tst_fault_proxy.moc"
