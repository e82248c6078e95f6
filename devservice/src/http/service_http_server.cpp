/*
 * Writes each request's reply to its own connection in request order, even when replies finish out
 * of order. handleRequest makes a PendingReply, queues it on the connection that connectionOf
 * finds or creates, and gives the router a completion callback. complete stores the reply, and
 * flush writes from the front of the queue until it meets a reply that is not ready or is held.
 * Held replies block those behind them until releaseHeldReplies clears the mark and flushes.
 * Queues own the replies; everything else holds weak references.
 */
#include "http/service_http_server.h"

#include "http/reply.h"
#include "http/router.h"

#include <QHttpServerResponse>
#include <QTcpSocket>

#include <algorithm>
#include <optional>

namespace velora::dev {

// socket is the raw key into m_connections; reply stays empty until the router answers.
struct ServiceHttpServer::PendingReply {
    QTcpSocket* socket;
    QHttpServerResponder responder;
    bool held = false;
    std::optional<Reply> reply;
};

ServiceHttpServer::ServiceHttpServer(const Router& router, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_router(router) {}

ServiceHttpServer::~ServiceHttpServer() = default;

void ServiceHttpServer::setHoldRule(HoldRule rule) {
    m_holdRule = std::move(rule);
}

int ServiceHttpServer::heldReplyCount() const {
    // Counts only live, held entries that already have a reply; held requests still being worked
    // on are not counted.
    return static_cast<int>(
        std::count_if(m_held.cbegin(), m_held.cend(), [](const std::weak_ptr<PendingReply>& weak) {
            const std::shared_ptr<PendingReply> pending = weak.lock();
            return pending && pending->held && pending->reply;
        }));
}

void ServiceHttpServer::releaseHeldReplies() {
    std::vector<std::shared_ptr<PendingReply>> held;
    // m_held is emptied first, so replies held after this point wait for the next release; entries
    // already gone are skipped.
    for (const std::weak_ptr<PendingReply>& weak : std::exchange(m_held, {})) {
        if (std::shared_ptr<PendingReply> pending = weak.lock()) {
            // All marks are cleared before any flush, because flush stops at the first held reply
            // and a second one in the same queue would block it.
            pending->held = false;
            held.push_back(std::move(pending));
        }
    }
    for (const std::shared_ptr<PendingReply>& pending : held) {
        const auto found = m_connections.find(pending->socket);
        if (found != m_connections.end()) {
            flush(found->second);
        }
    }
}

ServiceHttpServer::Connection& ServiceHttpServer::connectionOf(QTcpSocket* socket) {
    const auto found = m_connections.find(socket);
    if (found != m_connections.end()) {
        return found->second;
    }
    // What a closed connection still owes is dropped with it.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.erase(socket); });
    return m_connections.emplace(socket, Connection{QPointer<QTcpSocket>(socket), {}})
        .first->second;
}

// The request is only valid during this call; the router takes what a later reply needs.
bool ServiceHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The responder is made now, while the request is still valid; the hold rule is also evaluated
    // against the live request.
    auto pending = std::make_shared<PendingReply>(PendingReply{
        socket, makeResponder(request, socket), m_holdRule && m_holdRule(request), {}});
    // Queued before dispatch, so a reply sent during dispatch already finds its entry and keeps
    // its place.
    connectionOf(socket).owed.push_back(pending);
    if (pending->held) {
        m_held.push_back(pending);
    }
    // Captures only a guarded server pointer and a weak reply, so an answer that arrives after the
    // server or the queue is gone does nothing.
    m_router.dispatch(request, [server = QPointer<ServiceHttpServer>(this), socket,
                                weak = std::weak_ptr<PendingReply>(pending)](const Reply& reply) {
        if (server) {
            server->complete(socket, weak, reply);
        }
    });
    return true;
}

void ServiceHttpServer::complete(QTcpSocket* socket, const std::weak_ptr<PendingReply>& weak,
                                 const Reply& reply) {
    const std::shared_ptr<PendingReply> pending = weak.lock();
    const auto found = m_connections.find(socket);
    if (!pending || found == m_connections.end()) {
        return;
    }
    pending->reply = reply;
    flush(found->second);
}

// The responder keeps a plain pointer to its socket: a connection the client has closed in the
// meantime gets nothing.
void ServiceHttpServer::flush(Connection& connection) {
    while (!connection.owed.empty()) {
        PendingReply& front = *connection.owed.front();
        // Stops at the oldest unfinished or held reply; ready replies behind it wait.
        if (!front.reply || front.held) {
            return;
        }
        if (connection.socket && connection.socket->state() == QAbstractSocket::ConnectedState) {
            // The responder is moved out, so each entry is written at most once; the entry is
            // popped whether or not its socket was still connected.
            front.reply->toResponse().write(std::move(front.responder));
        }
        connection.owed.pop_front();
    }
}

// Unreachable: handleRequest answers every request, unknown paths included.
void ServiceHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    Reply::failure(404, QStringLiteral("Alamat tidak ditemukan."))
        .toResponse()
        .write(makeResponder(request, socket));
}

} // namespace velora::dev
