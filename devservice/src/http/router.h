#pragma once

#include "http/answer.h"
#include "http/api_request.h"
#include "http/reply.h"

#include <QHttpServerRequest>
#include <QList>
#include <QStringList>

#include <functional>

namespace velora::dev {

struct ServiceConfig;
class SessionStore;

// A handler reads what it needs from the request before it returns: the request is gone by
// the time a later answer finishes.
using RouteHandler = std::function<Answer(const ApiRequest& request)>;

// Maps method and path to a handler and applies the gates every route shares: the API key
// under "/api/", the body size limit, bearer tokens, and the envelope for every refusal.
// Paths are written like "/auth/delete-token/{userSessionId}"; a "{name}" segment matches one
// path segment (also an empty one) and is passed on as a parameter.
class Router {
public:
    using Method = QHttpServerRequest::Method;

    Router(const ServiceConfig& config, SessionStore& sessions);

    // Under "/api": API key required. A valid bearer session is passed on when one is sent;
    // an invalid one is ignored, never refused.
    void addPublic(Method method, const QString& path, RouteHandler handler);
    // Under "/api": API key and a valid bearer token required (401 only for the token).
    void addAuthorised(Method method, const QString& path, RouteHandler handler);
    // Outside "/api": no API key and no session.
    void addOutsideApi(Method method, const QString& path, RouteHandler handler);

    using Send = std::function<void(const Reply& reply)>;
    // Hands the request's reply to `send`, at once or later (always on the service's thread).
    void dispatch(const QHttpServerRequest& http, Send send) const;

private:
    enum class Access { OutsideApi, Public, Authorised };
    struct Route {
        Method method;
        QStringList segments;
        Access access;
        RouteHandler handler;
    };

    void add(Method method, const QString& fullPath, Access access, RouteHandler handler);
    Answer route(const QHttpServerRequest& http, const QStringList& segments) const;
    std::optional<DeviceSession> bearerSession(const QHttpServerRequest& http) const;
    bool apiKeyAccepted(const QHttpServerRequest& http) const;
    static QStringList segmentsOf(const QString& path);
    static bool matches(const Route& route, const QStringList& segments,
                        QHash<QString, QString>* parameters);

    const ServiceConfig& m_config;
    SessionStore& m_sessions;
    QList<Route> m_routes;
};

} // namespace velora::dev
