#include "http/service_http_server.h"

#include "http/reply.h"
#include "http/router.h"

#include <QHttpServerResponse>
#include <QTcpSocket>

namespace velora::dev {

struct ServiceHttpServer::HeldReply {
    QPointer<QTcpSocket> socket;
    QHttpServerResponder responder;
    Reply reply;
};

ServiceHttpServer::ServiceHttpServer(const Router& router, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_router(router) {}

ServiceHttpServer::~ServiceHttpServer() = default;

void ServiceHttpServer::setHoldRule(HoldRule rule) {
    m_holdRule = std::move(rule);
}

int ServiceHttpServer::heldReplyCount() const {
    return static_cast<int>(m_held.size());
}

void ServiceHttpServer::releaseHeldReplies() {
    const std::vector<std::unique_ptr<HeldReply>> held = std::exchange(m_held, {});
    for (const std::unique_ptr<HeldReply>& entry : held) {
        send(entry->reply, entry->responder, entry->socket);
    }
}

bool ServiceHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    Reply reply = m_router.dispatch(request);
    QHttpServerResponder responder = makeResponder(request, socket);
    if (m_holdRule && m_holdRule(request)) {
        m_held.push_back(std::make_unique<HeldReply>(
            HeldReply{QPointer<QTcpSocket>(socket), std::move(responder), std::move(reply)}));
        return true;
    }
    send(reply, responder, socket);
    return true;
}

// The responder keeps a plain pointer to its socket: a connection the client has closed in the
// meantime gets nothing.
void ServiceHttpServer::send(const Reply& reply, QHttpServerResponder& responder,
                             const QPointer<QTcpSocket>& socket) {
    if (socket && socket->state() == QAbstractSocket::ConnectedState) {
        reply.toResponse().write(std::move(responder));
    }
}

// Unreachable: handleRequest answers every request, unknown paths included.
void ServiceHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    Reply::failure(404, QStringLiteral("Route not found."))
        .toResponse()
        .write(makeResponder(request, socket));
}

} // namespace velora::dev
