#pragma once

#include "core/config/app_config.h"
#include "support/test_http_server.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <chrono>
#include <memory>
#include <utility>

class QTcpSocket;
class QNetworkReply;

namespace velora::dev {
class DevService;
}

namespace velora::test {

// What the proxy does with a request that a rule matches.
struct FaultAction {
    enum class Kind {
        Forward,     // pass it on unchanged (a rule that only counts, or lets a match through)
        HoldRequest, // keep it, forward nothing until releaseRequests()
        HoldReply,   // forward it, keep the reply until releaseReplies()
        DropReply,   // forward it, then close the client's connection without an answer
        Answer,      // answer `status` with `body` without forwarding anything
        CloseAtOnce, // close the client's connection without forwarding or answering
        Delay,       // forward it after `delay`
    };
    Kind kind = Kind::Forward;
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    std::chrono::milliseconds delay{0};
};

// A seeded mix of faults for soak runs: each request a random rule matches draws one outcome.
// The shares are percentages of the draws and add up to 100; the same seed and the same order
// of requests give the same outcomes.
struct RandomFaults {
    quint32 seed = 1;
    int passPercent = 55;
    int delayPercent = 15; // forwarded after a delay between minDelay and maxDelay
    int dropReplyPercent = 10;
    int unavailablePercent = 10; // answered 503 without forwarding
    int closePercent = 10;       // closed without forwarding or answering
    std::chrono::milliseconds minDelay{200};
    std::chrono::milliseconds maxDelay{3000};
};

// The draws of one random rule, in the order the requests arrived ("PUT /path: drop").
class RandomFaultDraws {
public:
    explicit RandomFaultDraws(const RandomFaults& faults);
    FaultAction draw(const QByteArray& method, const QString& path);
    const QStringList& drawn() const { return m_drawn; }

private:
    RandomFaults m_faults;
    QRandomGenerator m_random;
    QStringList m_drawn;
};

// One rule: which requests it matches and what happens to them.
//
//   FaultRule::dropReply("POST", "/api/auth/login").once()
//   FaultRule::answer("GET", "/api/media/*", 503, R"({"message":"down"})").after(1).times(2)
//
// `method` empty matches every method; `path` is the request's path without its query, exact,
// or a prefix when it ends in "*". Every rule counts its own matches: the first `after`
// matches pass through unchanged, the next `times` get the action (-1: every later one).
struct FaultRule {
    QByteArray method;
    QString path;
    FaultAction action;
    int skip = 0;
    int count = -1;
    // Set for a random rule: the action is drawn for each request instead.
    std::shared_ptr<RandomFaultDraws> draws;

    static FaultRule forward(QByteArray method, QString path);
    static FaultRule holdRequest(QByteArray method, QString path);
    static FaultRule holdReply(QByteArray method, QString path);
    static FaultRule dropReply(QByteArray method, QString path);
    static FaultRule answer(QByteArray method, QString path, int status, QByteArray body = {},
                            QByteArray contentType = "application/json");
    static FaultRule closeAtOnce(QByteArray method, QString path);
    static FaultRule delay(QByteArray method, QString path, std::chrono::milliseconds by);
    // Draws an outcome from `faults` for each match (after()/times() still apply); what was
    // drawn is in randomDraws(index) of the proxy.
    static FaultRule random(QByteArray method, QString path, const RandomFaults& faults);

    // Lets the first `matches` matches through before acting.
    FaultRule& after(int matches);
    // Acts on `matches` matches only, then lets later ones through.
    FaultRule& times(int matches);
    FaultRule& once() { return times(1); }
    // Acts on the n-th match (1-based) only.
    FaultRule& nth(int n) { return after(n - 1).once(); }

    bool matches(const QByteArray& requestMethod, const QString& requestPath) const;
};

// A loopback HTTP proxy in front of a service (in tests: the in-process development service)
// that injects faults by rule.
//
//   dev::DevService service;  QVERIFY(service.start());
//   FaultProxy proxy;          QVERIFY(proxy.start(service));
//   AppHarness app(proxy.config(service));          // the client talks to the proxy
//   proxy.add(FaultRule::holdReply("POST", "/api/auth/login").once());
//   ... press the sign-in button ...
//   QTRY_COMPARE(proxy.heldReplyCount(), 1);        // the service has answered, the client waits
//   proxy.dropHeld();                               // the reply is lost
//   QCOMPARE(proxy.requestCount("POST", "/api/auth/login"), 1);
//
// Each client connection carries one request: the proxy reads its head and its body
// (Content-Length or chunked), applies the first rule that acts on it (rules in the order they
// were added; a request no rule acts on is forwarded), and answers with "Connection: close".
// With setKeepAlive(true) it answers "Connection: keep-alive" and reads the connection's next
// request, as a service behind a persistent connection does. Replies are passed on as the
// service sent them (status, headers, body). Paths are the service's own, e.g.
// "/api/auth/login" for the development service.
//
// Mind the client: QNetworkAccessManager sends a request again by itself when its connection
// closes before any answer and the body can be read again (a GET always), so a
// dropReply/closeAtOnce rule without once() sees the repeat as well, and requestCount() counts
// it.
class FaultProxy : public QObject {
    Q_OBJECT
public:
    explicit FaultProxy(QObject* parent = nullptr);
    ~FaultProxy() override;

    // Listens on a free loopback port and forwards to `upstream` (scheme, host and port are
    // used; the request's own path and query are kept).
    bool start(const QUrl& upstream);
    bool start(const dev::DevService& service);
    quint16 port() const { return m_port; }

    // `url` (an address of the upstream service) as reached through the proxy.
    QString route(const QString& url) const;
    // The service's configuration with every address routed through the proxy.
    AppConfig config(const dev::DevService& service) const;

    // Adds a rule after the existing ones; returns its index for ruleMatchCount().
    int add(const FaultRule& rule);
    void clearRules();
    // How many requests rule `index` has matched so far (acted on or let through).
    int ruleMatchCount(int index) const;
    // What random rule `index` drew so far, one line per request (empty for other rules).
    QStringList randomDraws(int index) const;

    // Refusing: the port stops listening (connects fail with "connection refused") and
    // every open connection is closed; false again listens on the same port.
    bool setRefusing(bool refusing);
    // Whether answered connections stay open for the client's next request (off: one request
    // per connection).
    void setKeepAlive(bool keepAlive) { m_keepAlive = keepAlive; }
    // Client connections accepted so far.
    int connectionCount() const { return m_connections; }

    // Every request that arrived, as "METHOD /path" (query left off), in arrival order.
    const QStringList& seen() const { return m_seen; }
    // Requests that arrived with this method (empty: any) and path (exact, or prefix with "*").
    int requestCount(const QByteArray& method, const QString& path) const;

    int heldRequestCount() const;
    int heldReplyCount() const;
    // Forwards every held request (those whose client has gone are forgotten).
    void releaseRequests();
    // Sends every held reply to its client.
    void releaseReplies();
    // Closes the connections of everything held, without an answer.
    void dropHeld();

Q_SIGNALS:
    void requestArrived(const QByteArray& method, const QString& path);
    void requestHeld(const QByteArray& method, const QString& path);
    void replyHeld(const QByteArray& method, const QString& path, int status);

private:
    struct Exchange;
    struct Reply {
        int status = 0;
        QByteArray reason;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    void accept();
    void read(Exchange* exchange);
    void apply(Exchange* exchange);
    void forward(Exchange* exchange);
    void received(Exchange* exchange, QNetworkReply* reply);
    void answer(Exchange* exchange, const Reply& reply);
    void close(Exchange* exchange);
    void clientLeft(Exchange* exchange);
    void forget(Exchange* exchange);
    FaultAction actionFor(const RecordedRequest& request);
    QList<Exchange*> inStage(int stage) const;

    QTcpServer m_server;
    quint16 m_port = 0;
    QByteArray m_upstreamOrigin; // "http://host:port"
    QNetworkAccessManager m_network;
    QList<FaultRule> m_rules;
    QList<int> m_ruleMatches;
    QStringList m_seen;
    QList<Exchange*> m_exchanges;
    bool m_keepAlive = false;
    int m_connections = 0;
};

} // namespace velora::test
