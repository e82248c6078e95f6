/*
 * Implements a loopback HTTP proxy that tests put between the client and a service to inject
 * faults. Each accepted socket gets an Exchange that moves through stages: read parses a request,
 * apply asks actionFor for the first rule that acts on it, and the action holds, answers, closes,
 * delays or forwards through QNetworkAccessManager; received then drops, holds or relays the
 * upstream reply through answer. Exchanges live in m_exchanges, and forward and forget check
 * membership, so late timers or signals for an exchange already removed do nothing. Match counters
 * in m_ruleMatches run parallel to m_rules.
 */
#include "support/fault_proxy.h"

#include "dev_service.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace velora::test {

namespace {

// Headers that belong to one connection, not to the message.
bool isHopByHop(const QByteArray& name) {
    // Compared lowercased; content-length and host are left out as well because
    // QNetworkAccessManager sets its own for the upstream request and answer writes its own
    // Content-Length.
    static const QList<QByteArray> names{"connection",        "keep-alive", "proxy-connection",
                                         "transfer-encoding", "upgrade",    "te",
                                         "content-length",    "host"};
    return names.contains(name.toLower());
}

bool pathMatches(const QString& pattern, const QString& path) {
    if (pattern.endsWith(QLatin1Char('*'))) {
        return path.startsWith(QStringView(pattern).chopped(1));
    }
    return path == pattern;
}

// Used by every factory; skip 0 and count -1 come from the struct defaults, so a new rule acts on
// every match until after() or times() narrow it.
FaultRule makeRule(QByteArray method, QString path, FaultAction::Kind kind) {
    FaultRule rule;
    rule.method = std::move(method);
    rule.path = std::move(path);
    rule.action.kind = kind;
    return rule;
}

} // namespace

FaultRule FaultRule::forward(QByteArray method, QString path) {
    return makeRule(std::move(method), std::move(path), FaultAction::Kind::Forward);
}

FaultRule FaultRule::holdRequest(QByteArray method, QString path) {
    return makeRule(std::move(method), std::move(path), FaultAction::Kind::HoldRequest);
}

FaultRule FaultRule::holdReply(QByteArray method, QString path) {
    return makeRule(std::move(method), std::move(path), FaultAction::Kind::HoldReply);
}

FaultRule FaultRule::dropReply(QByteArray method, QString path) {
    return makeRule(std::move(method), std::move(path), FaultAction::Kind::DropReply);
}

FaultRule FaultRule::answer(QByteArray method, QString path, int status, QByteArray body,
                            QByteArray contentType) {
    FaultRule rule = makeRule(std::move(method), std::move(path), FaultAction::Kind::Answer);
    rule.action.status = status;
    rule.action.body = std::move(body);
    rule.action.contentType = std::move(contentType);
    return rule;
}

FaultRule FaultRule::closeAtOnce(QByteArray method, QString path) {
    return makeRule(std::move(method), std::move(path), FaultAction::Kind::CloseAtOnce);
}

FaultRule FaultRule::delay(QByteArray method, QString path, std::chrono::milliseconds by) {
    FaultRule rule = makeRule(std::move(method), std::move(path), FaultAction::Kind::Delay);
    rule.action.delay = by;
    return rule;
}

// The static action stays Forward; actionFor uses the draws whenever draws is set. The shared_ptr
// lets copies of the rule, such as the one add stores, share one generator and one draw log.
FaultRule FaultRule::random(QByteArray method, QString path, const RandomFaults& faults) {
    FaultRule rule = makeRule(std::move(method), std::move(path), FaultAction::Kind::Forward);
    rule.draws = std::make_shared<RandomFaultDraws>(faults);
    return rule;
}

// Seeding from faults.seed makes the draws repeat between runs; the assertion checks in debug
// builds that the shares sum to 100, as draw relies on.
RandomFaultDraws::RandomFaultDraws(const RandomFaults& faults)
    : m_faults(faults)
    , m_random(faults.seed) {
    Q_ASSERT(faults.passPercent + faults.delayPercent + faults.dropReplyPercent +
                 faults.unavailablePercent + faults.closePercent ==
             100);
}

// Rolls 0..99 and subtracts each share in turn; the first share that drives the roll negative
// wins. With the default shares a roll of 60 passes the pass share (60-55=5) and falls in delay
// (5-15<0). Every draw is logged as "METHOD path: outcome".
FaultAction RandomFaultDraws::draw(const QByteArray& method, const QString& path) {
    FaultAction action;
    int roll = static_cast<int>(m_random.bounded(100));
    QString outcome;
    if ((roll -= m_faults.passPercent) < 0) {
        outcome = QStringLiteral("pass");
    } else if ((roll -= m_faults.delayPercent) < 0) {
        const qint64 span = (m_faults.maxDelay - m_faults.minDelay).count();
        action.kind = FaultAction::Kind::Delay;
        action.delay = m_faults.minDelay +
                       std::chrono::milliseconds(span > 0 ? m_random.bounded(span + 1) : 0);
        outcome = QStringLiteral("delay %1 ms").arg(action.delay.count());
    } else if ((roll -= m_faults.dropReplyPercent) < 0) {
        action.kind = FaultAction::Kind::DropReply;
        outcome = QStringLiteral("drop reply");
    } else if ((roll -= m_faults.unavailablePercent) < 0) {
        // contentType keeps its application/json default.
        action.kind = FaultAction::Kind::Answer;
        action.status = 503;
        action.body = R"({"message":"Service Unavailable"})";
        outcome = QStringLiteral("503");
    } else {
        action.kind = FaultAction::Kind::CloseAtOnce;
        outcome = QStringLiteral("close");
    }
    m_drawn.append(QString::fromLatin1(method) + QLatin1Char(' ') + path + QStringLiteral(": ") +
                   outcome);
    return action;
}

FaultRule& FaultRule::after(int matches) {
    skip = matches;
    return *this;
}

FaultRule& FaultRule::times(int matches) {
    count = matches;
    return *this;
}

// An empty method matches any method; the query is never part of the comparison.
bool FaultRule::matches(const QByteArray& requestMethod, const QString& requestPath) const {
    return (method.isEmpty() || method == requestMethod) && pathMatches(path, requestPath);
}

// One client connection and the request it carries now.
struct FaultProxy::Exchange : QObject {
    // Waiting covers the time between parsing and forwarding, including a Delay's timer;
    // Forwarding means an upstream reply is pending; HeldRequest and HeldReply last until a
    // release or dropHeld.
    enum Stage { Reading, HeldRequest, Waiting, Forwarding, HeldReply, Answered };

    using QObject::QObject;
    // QPointer so read and answer see null if the socket has been destroyed.
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    RecordedRequest request;
    Stage stage = Reading;
    // The action for the current request; received consults it to drop or hold the upstream reply.
    FaultAction::Kind kind = FaultAction::Kind::Forward;
    // Set when the client disconnects during Forwarding; received then forgets the exchange
    // instead of answering.
    bool clientGone = false;
    // The upstream reply kept by received, sent later by releaseReplies when held.
    Reply reply;
};

// NoProxy keeps upstream requests off any system proxy; manual redirects pass a 3xx back to the
// client unfollowed.
FaultProxy::FaultProxy(QObject* parent)
    : QObject(parent) {
    m_network.setProxy(QNetworkProxy::NoProxy);
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(&m_server, &QTcpServer::newConnection, this, &FaultProxy::accept);
}

// Emptying m_exchanges first means a forget reached during abort removes nothing and schedules no
// deletion before the explicit delete.
FaultProxy::~FaultProxy() {
    m_server.close();
    const QList<Exchange*> exchanges = std::exchange(m_exchanges, {});
    for (Exchange* exchange : exchanges) {
        if (exchange->socket) {
            exchange->socket->disconnect(this);
            exchange->socket->abort();
        }
        delete exchange;
    }
}

bool FaultProxy::start(const QUrl& upstream) {
    m_upstreamOrigin = upstream
                           .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                     QUrl::StripTrailingSlash)
                           .toEncoded();
    if (!m_server.listen(QHostAddress::LocalHost, 0)) {
        return false;
    }
    m_port = m_server.serverPort();
    return true;
}

bool FaultProxy::start(const dev::DevService& service) {
    return start(QUrl(service.storageUrl()));
}

// Replaces only host and port, so scheme, path and query are kept; every routed address reaches
// the one upstream origin given to start.
QString FaultProxy::route(const QString& url) const {
    QUrl routed(url);
    routed.setHost(QStringLiteral("127.0.0.1"));
    routed.setPort(m_port);
    return routed.toString();
}

AppConfig FaultProxy::config(const dev::DevService& service) const {
    return {route(service.baseUrl()), service.apiKey(), route(service.storageUrl()),
            route(service.ipEchoUrl())};
}

// m_ruleMatches stays index-aligned with m_rules; the returned index addresses both.
int FaultProxy::add(const FaultRule& rule) {
    m_rules.append(rule);
    m_ruleMatches.append(0);
    return int(m_rules.size()) - 1;
}

void FaultProxy::clearRules() {
    m_rules.clear();
    m_ruleMatches.clear();
}

// value() gives 0 for an index out of range.
int FaultProxy::ruleMatchCount(int index) const {
    return m_ruleMatches.value(index);
}

QStringList FaultProxy::randomDraws(int index) const {
    const FaultRule& rule = m_rules.at(index);
    return rule.draws ? rule.draws->drawn() : QStringList{};
}

// Closing the server stops accepting; reopening binds the same m_port so routed addresses stay
// valid, and fails if that port cannot be bound again.
bool FaultProxy::setRefusing(bool refusing) {
    if (refusing) {
        m_server.close();
        return true;
    }
    return m_server.isListening() || m_server.listen(QHostAddress::LocalHost, m_port);
}

// Splits each entry at its first space into method and path, then matches as a rule does.
int FaultProxy::requestCount(const QByteArray& method, const QString& path) const {
    int count = 0;
    for (const QString& entry : m_seen) {
        const qsizetype space = entry.indexOf(QLatin1Char(' '));
        if ((method.isEmpty() || entry.left(space).toLatin1() == method) &&
            pathMatches(path, entry.mid(space + 1))) {
            ++count;
        }
    }
    return count;
}

// Returns a copy so callers can change stages or remove exchanges while iterating.
QList<FaultProxy::Exchange*> FaultProxy::inStage(int stage) const {
    QList<Exchange*> found;
    for (Exchange* exchange : m_exchanges) {
        if (exchange->stage == stage) {
            found.append(exchange);
        }
    }
    return found;
}

int FaultProxy::heldRequestCount() const {
    return int(inStage(Exchange::HeldRequest).size());
}

int FaultProxy::heldReplyCount() const {
    return int(inStage(Exchange::HeldReply).size());
}

void FaultProxy::releaseRequests() {
    for (Exchange* exchange : inStage(Exchange::HeldRequest)) {
        exchange->kind = FaultAction::Kind::Forward;
        forward(exchange);
    }
}

void FaultProxy::releaseReplies() {
    for (Exchange* exchange : inStage(Exchange::HeldReply)) {
        answer(exchange, exchange->reply);
    }
}

// Both lists are gathered before any close, since close removes exchanges from m_exchanges.
void FaultProxy::dropHeld() {
    for (Exchange* exchange : inStage(Exchange::HeldRequest) + inStage(Exchange::HeldReply)) {
        close(exchange);
    }
}

// Drains every pending connection. The socket is parented to its exchange so deleting the exchange
// deletes it; both lambdas use the exchange as context and stop once it is destroyed.
void FaultProxy::accept() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        auto* exchange = new Exchange(this);
        socket->setParent(exchange);
        exchange->socket = socket;
        m_exchanges.append(exchange);
        connect(socket, &QTcpSocket::readyRead, exchange, [this, exchange] { read(exchange); });
        connect(socket, &QTcpSocket::disconnected, exchange,
                [this, exchange] { clientLeft(exchange); });
    }
}

// Parse results are read as: 0 means incomplete, so wait for more readyRead; negative means
// malformed, so close; otherwise the bytes consumed, with leftovers kept for a keep-alive
// connection's next request. Data arriving in other stages stays unread in the socket until answer
// calls read again.
void FaultProxy::read(Exchange* exchange) {
    if (exchange->stage != Exchange::Reading || !exchange->socket) {
        return;
    }
    exchange->buffer += exchange->socket->readAll();
    const qsizetype used = RecordedRequest::parse(exchange->buffer, exchange->request);
    if (used == 0) {
        return;
    }
    if (used < 0) {
        close(exchange);
        return;
    }
    exchange->buffer.remove(0, used);
    exchange->stage = Exchange::Waiting;
    const RecordedRequest& request = exchange->request;
    m_seen.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    Q_EMIT requestArrived(request.method, request.path);
    apply(exchange);
}

// Every match increments that rule's counter even when it lets the request through; the first rule
// whose counter falls in (skip, skip+count] decides. With after(1).times(2), matches 2 and 3 act
// while match 1 and match 4 onward fall through to later rules. No acting rule gives a default
// Forward.
FaultAction FaultProxy::actionFor(const RecordedRequest& request) {
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        const FaultRule& rule = m_rules.at(i);
        if (!rule.matches(request.method, request.path)) {
            continue;
        }
        const int match = ++m_ruleMatches[i];
        if (match > rule.skip && (rule.count < 0 || match <= rule.skip + rule.count)) {
            return rule.draws ? rule.draws->draw(request.method, request.path) : rule.action;
        }
    }
    return {};
}

// Forward, HoldReply and DropReply all forward now; received settles the reply's fate from
// exchange->kind. The Delay timer uses the exchange as context, so it never fires after the
// exchange is deleted.
void FaultProxy::apply(Exchange* exchange) {
    const FaultAction action = actionFor(exchange->request);
    exchange->kind = action.kind;
    switch (action.kind) {
    case FaultAction::Kind::HoldRequest:
        exchange->stage = Exchange::HeldRequest;
        Q_EMIT requestHeld(exchange->request.method, exchange->request.path);
        return;
    case FaultAction::Kind::Answer:
        answer(exchange, {action.status, {}, {{"Content-Type", action.contentType}}, action.body});
        return;
    case FaultAction::Kind::CloseAtOnce:
        close(exchange);
        return;
    case FaultAction::Kind::Delay:
        QTimer::singleShot(action.delay, exchange, [this, exchange] { forward(exchange); });
        return;
    case FaultAction::Kind::Forward:
    case FaultAction::Kind::HoldReply:
    case FaultAction::Kind::DropReply:
        forward(exchange);
        return;
    }
}

// Rebuilds the URL from origin, path and query. Repeated headers are joined with ", " because
// setRawHeader replaces. Cache, cookies and HTTP/2 are switched off so each request reaches the
// service as a fresh HTTP/1.1 request carrying only the client's headers.
void FaultProxy::forward(Exchange* exchange) {
    if (!m_exchanges.contains(exchange)) {
        return;
    }
    const RecordedRequest& request = exchange->request;
    QByteArray target = m_upstreamOrigin + request.path.toLatin1();
    if (!request.query.isEmpty()) {
        target += '?' + request.query;
    }
    QNetworkRequest upstream(QUrl::fromEncoded(target));
    for (const auto& [name, value] : request.headers) {
        if (isHopByHop(name)) {
            continue;
        }
        const QByteArray earlier = upstream.rawHeader(name);
        upstream.setRawHeader(name, earlier.isEmpty() ? value : earlier + ", " + value);
    }
    upstream.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                          QNetworkRequest::AlwaysNetwork);
    upstream.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    upstream.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    upstream.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    upstream.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    exchange->stage = Exchange::Forwarding;
    QNetworkReply* reply = m_network.sendCustomRequest(upstream, request.method, request.body);
    // Parented to the exchange so it is deleted with it; the finished connection uses the exchange
    // as context.
    reply->setParent(exchange);
    connect(reply, &QNetworkReply::finished, exchange,
            [this, exchange, reply] { received(exchange, reply); });
}

// Copies status, reason, the non-hop-by-hop headers and the body before deciding, so a held reply
// can be sent after the QNetworkReply is gone. A status of 0 means no HTTP status arrived from
// upstream.
void FaultProxy::received(Exchange* exchange, QNetworkReply* reply) {
    reply->deleteLater();
    Reply& kept = exchange->reply;
    kept.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    kept.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto& [name, value] : reply->rawHeaderPairs()) {
        if (!isHopByHop(name)) {
            kept.headers.append({name, value});
        }
    }
    kept.body = reply->readAll();
    if (exchange->clientGone) {
        forget(exchange);
        return;
    }
    if (kept.status == 0 || exchange->kind == FaultAction::Kind::DropReply) {
        // No HTTP answer upstream, or one that is to be lost on the way.
        close(exchange);
        return;
    }
    if (exchange->kind == FaultAction::Kind::HoldReply) {
        exchange->stage = Exchange::HeldReply;
        Q_EMIT replyHeld(exchange->request.method, exchange->request.path, kept.status);
        return;
    }
    answer(exchange, kept);
}

// Writes the response by hand; "Status" replaces an empty reason phrase, and Content-Length is
// always recomputed from the body. Without keep-alive the socket disconnects after writing, and
// clientLeft then forgets the exchange.
void FaultProxy::answer(Exchange* exchange, const Reply& reply) {
    exchange->stage = Exchange::Answered;
    if (!exchange->socket) {
        forget(exchange);
        return;
    }
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                       (reply.reason.isEmpty() ? QByteArray("Status") : reply.reason) + "\r\n";
    for (const auto& [name, value] : reply.headers) {
        bytes += name + ": " + value + "\r\n";
    }
    bytes += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    bytes += m_keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    bytes += reply.body;
    exchange->socket->write(bytes);
    if (!m_keepAlive) {
        exchange->socket->disconnectFromHost();
        return;
    }
    // Ready for the connection's next request, which may be there already.
    exchange->stage = Exchange::Reading;
    // Cleared so the next request starts from a fresh record and a Forward kind; read then parses
    // any bytes already waiting.
    exchange->request = RecordedRequest();
    exchange->reply = Reply();
    exchange->kind = FaultAction::Kind::Forward;
    read(exchange);
}

// Disconnecting the socket's signals from the exchange first keeps abort's disconnected from
// reaching clientLeft; forget removes the exchange directly.
void FaultProxy::close(Exchange* exchange) {
    if (exchange->socket) {
        exchange->socket->disconnect(exchange);
        exchange->socket->abort();
    }
    forget(exchange);
}

void FaultProxy::clientLeft(Exchange* exchange) {
    if (exchange->stage == Exchange::Forwarding) {
        // The service is working on it; keep the exchange until its answer is in.
        exchange->clientGone = true;
        return;
    }
    forget(exchange);
}

// removeOne prevents a second deleteLater when several paths reach the same exchange; deleteLater
// because this may run inside one of the exchange's own signal handlers.
void FaultProxy::forget(Exchange* exchange) {
    if (m_exchanges.removeOne(exchange)) {
        exchange->deleteLater();
    }
}

} // namespace velora::test
