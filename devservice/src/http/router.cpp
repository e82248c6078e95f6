/*
 * Matches each request against the registered routes and runs the chosen handler behind gates that
 * every route shares. dispatch takes the still-encoded path, splits and decodes it into segments,
 * and passes them to route. route checks the API key when the first segment is "api", then the
 * body size, then picks the first route whose segments and method match, resolves the bearer
 * session and calls the handler. guardedAnswer turns any ApiError or other std::exception into a
 * failure reply, both for immediate answers and when a later answer finishes. Routes are tried in
 * registration order.
 */
#include "http/router.h"

#include "core/constant_time.h"
#include "core/service_config.h"
#include "core/service_log.h"
#include "http/api_error.h"
#include "sessions/session_store.h"

#include <QUrl>

namespace velora::dev {

namespace {

// route compares this with the first decoded segment, and addPublic and addAuthorised put it in
// front of paths, so both sides must agree on it.
const QString kApiSegment = QStringLiteral("api");

// Used only for the request log line; any method not listed is logged as OTHER.
QString methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    default:
        return QStringLiteral("OTHER");
    }
}

// Runs a handler's step, turning its refusals into envelopes.
Answer guardedAnswer(const std::function<Answer()>& step) {
    // ApiError carries the status, message and data the handler chose; any other std::exception is
    // logged and answered with a generic 500, so no exception leaves dispatch.
    try {
        return step();
    } catch (const ApiError& error) {
        return Reply::failure(error.status(), error.message(), error.data());
    } catch (const std::exception& error) {
        qCWarning(lcService) << "Handler failed:" << error.what();
        return Reply::failure(500, QStringLiteral("Terjadi kesalahan pada server."));
    }
}

// Lets a Reply-returning finish step use the same handling, then unwraps the reply; the lambda
// runs before guarded returns, so capturing step by reference is enough.
Reply guarded(const std::function<Reply()>& step) {
    return guardedAnswer([&step]() -> Answer { return step(); }).reply();
}

// Needs at least one character between the braces: "{}" stays a literal segment, while "{id}"
// captures under the name "id".
bool isPlaceholder(const QString& segment) {
    return segment.size() > 2 && segment.startsWith(u'{') && segment.endsWith(u'}');
}

} // namespace

Router::Router(const ServiceConfig& config, SessionStore& sessions)
    : m_config(config)
    , m_sessions(sessions) {}

// The path is given without the "/api" prefix; e.g. "/book-category/getAll" is stored as
// "/api/book-category/getAll".
void Router::addPublic(Method method, const QString& path, RouteHandler handler) {
    add(method, QLatin1Char('/') + kApiSegment + path, Access::Public, std::move(handler));
}

void Router::addAuthorised(Method method, const QString& path, RouteHandler handler) {
    add(method, QLatin1Char('/') + kApiSegment + path, Access::Authorised, std::move(handler));
}

void Router::addOutsideApi(Method method, const QString& path, RouteHandler handler) {
    add(method, path, Access::OutsideApi, std::move(handler));
}

// Patterns go through the same splitting and decoding as request paths, so both are compared in
// decoded form.
void Router::add(Method method, const QString& fullPath, Access access, RouteHandler handler) {
    m_routes.append(Route{method, segmentsOf(fullPath), access, std::move(handler)});
}

// Segments are split before decoding, so an escaped "/" inside an identifier stays inside it.
QStringList Router::segmentsOf(const QString& encodedPath) {
    QString path = encodedPath;
    // Only one leading slash is dropped: "/api/x" gives ["api", "x"], while "/api/x/" gives a
    // third, empty segment and so a different segment count.
    if (path.startsWith(u'/')) {
        path.remove(0, 1);
    }
    QStringList segments = path.split(u'/');
    for (QString& segment : segments) {
        // Decoding after the split keeps "a%2Fb" as the single segment "a/b" instead of two.
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    }
    return segments;
}

bool Router::matches(const Route& route, const QStringList& segments,
                     QHash<QString, QString>* parameters) {
    // A placeholder takes exactly one segment, so the counts must be equal; no pattern spans
    // several segments.
    if (route.segments.size() != segments.size()) {
        return false;
    }
    QHash<QString, QString> captured;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString& pattern = route.segments.at(i);
        if (isPlaceholder(pattern)) {
            // Strips the braces: pattern "{bookId}" against segment "42" records bookId -> "42". A
            // name used twice keeps the later segment.
            captured.insert(pattern.mid(1, pattern.size() - 2), segments.at(i));
        } else if (pattern != segments.at(i)) {
            return false;
        }
    }
    *parameters = captured;
    return true;
}

bool Router::apiKeyAccepted(const QHttpServerRequest& http) const {
    // Compares the raw x-api-key header bytes with the UTF-8 bytes of the configured key through
    // constantTimeEquals.
    return constantTimeEquals(http.value(QByteArrayLiteral("x-api-key")), m_config.apiKey.toUtf8());
}

std::optional<DeviceSession> Router::bearerSession(const QHttpServerRequest& http) const {
    // Trimmed and compared case-insensitively, so "Bearer abc" and "bearer  abc" both give the
    // token "abc" after the second trim.
    const QByteArray authorization = http.value(QByteArrayLiteral("Authorization")).trimmed();
    const QByteArray scheme = QByteArrayLiteral("bearer ");
    if (!authorization.toLower().startsWith(scheme)) {
        return std::nullopt;
    }
    const QString token = QString::fromUtf8(authorization.mid(scheme.size()).trimmed());
    // A found session is marked used on every request that presents it, public routes included,
    // where it is only optional.
    std::optional<DeviceSession> session = m_sessions.findByToken(token);
    if (session) {
        m_sessions.markUsed(session->sessionId);
    }
    return session;
}

void Router::dispatch(const QHttpServerRequest& http, Send send) const {
    // FullyEncoded keeps escapes such as %2F so segmentsOf can split before decoding; the log
    // shows this encoded form too.
    const QString path = http.url().path(QUrl::FullyEncoded);
    const QString method = methodName(http.method());
    // Owns copies of path and method and the moved send callback, because a later answer calls it
    // after dispatch has returned.
    const auto sendLogged = [path, method, send = std::move(send)](const Reply& reply) {
        qCInfo(lcService).noquote() << method << path << "->" << reply.status();
        send(reply);
    };
    // Refusals thrown by route or by the handler's first step become replies here.
    const Answer answer = guardedAnswer([&] { return route(http, segmentsOf(path)); });
    // An immediate answer is sent at once; otherwise start runs the later work, and its finish
    // step is guarded again because it can still throw.
    if (!answer.isLater()) {
        sendLogged(answer.reply());
        return;
    }
    answer.start([sendLogged](const Answer::Finish& finish) { sendLogged(guarded(finish)); });
}

Answer Router::route(const QHttpServerRequest& http, const QStringList& segments) const {
    // The key is checked before the route lookup, so an unknown path under /api with a wrong key
    // gets 403, not 404.
    const bool underApi = !segments.isEmpty() && segments.first() == kApiSegment;
    // A wrong key is 403, not 401: the client signs out on every 401.
    if (underApi && !apiKeyAccepted(http)) {
        return Reply::failure(403, QStringLiteral("Kunci API tidak valid."));
    }
    // Comes after the key check, so an oversized body sent with a wrong key is answered 403.
    if (http.body().size() > m_config.maxBodyBytes) {
        return Reply::failure(413, QStringLiteral("Isi permintaan terlalu besar."));
    }

    const Route* found = nullptr;
    bool pathKnown = false;
    QHash<QString, QString> parameters;
    // The first route matching both path and method wins; its captured parameters are kept.
    for (const Route& candidate : m_routes) {
        QHash<QString, QString> captured;
        if (!matches(candidate, segments, &captured)) {
            continue;
        }
        // Set on any path match, so a known path with another method gets 405 instead of 404.
        pathKnown = true;
        if (candidate.method == http.method()) {
            found = &candidate;
            parameters = captured;
            break;
        }
    }
    if (!found) {
        return pathKnown
                   ? Reply::failure(405, QStringLiteral("Metode tidak diizinkan untuk alamat ini."))
                   : Reply::failure(404, QStringLiteral("Alamat tidak ditemukan."));
    }

    // OutsideApi routes never read the Authorization header; public routes get a session only when
    // the token resolves.
    std::optional<DeviceSession> session;
    if (found->access != Access::OutsideApi) {
        session = bearerSession(http);
    }
    if (found->access == Access::Authorised && !session) {
        return Reply::failure(401, QStringLiteral("Sesi tidak valid. Silakan login kembali."));
    }

    // The handler's Answer is returned as is; dispatch handles both immediate and later answers.
    return found->handler(ApiRequest(http, parameters, session));
}

} // namespace velora::dev
