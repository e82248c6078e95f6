#include "routes/session_routes.h"

#include "core/service_context.h"
#include "http/api_error.h"
#include "http/router.h"
#include "sessions/session_store.h"

namespace velora::dev {

SessionRoutes::SessionRoutes(ServiceContext& context)
    : m_context(context) {}

void SessionRoutes::registerRoutes(Router& router) {
    router.addAuthorised(Router::Method::Post, QStringLiteral("/auth/logout"),
                         [this](const ApiRequest& request) { return logout(request); });
    // Sent from the device list after a refused sign-in, so without a bearer token: the
    // session id (random, shown only after a correct password or code) is the permission.
    router.addPublic(Router::Method::Post, QStringLiteral("/auth/delete-token/{userSessionId}"),
                     [this](const ApiRequest& request) { return deleteToken(request); });
}

Reply SessionRoutes::logout(const ApiRequest& request) const {
    m_context.sessions.close(request.requireSession().sessionId);
    return Reply::ok(QJsonValue::Null, QStringLiteral("Berhasil logout."));
}

Reply SessionRoutes::deleteToken(const ApiRequest& request) const {
    if (!m_context.sessions.close(request.parameter(QStringLiteral("userSessionId")))) {
        throw ApiError(404, QStringLiteral("Sesi tidak ditemukan."));
    }
    return Reply::ok(QJsonValue::Null, QStringLiteral("Sesi berhasil diakhiri."));
}

} // namespace velora::dev
