#include "http/service_http_server.h"

#include "http/reply.h"
#include "http/router.h"

#include <QHttpServerResponder>
#include <QHttpServerResponse>

namespace velora::dev {

ServiceHttpServer::ServiceHttpServer(const Router& router, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_router(router) {}

bool ServiceHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    m_router.dispatch(request).toResponse().write(makeResponder(request, socket));
    return true;
}

// Unreachable: handleRequest answers every request, unknown paths included.
void ServiceHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    Reply::failure(404, QStringLiteral("Route not found."))
        .toResponse()
        .write(makeResponder(request, socket));
}

} // namespace velora::dev
