#include "core/network/api_client.h"
#include "core/network/json_text.h"

#include "core/async/wakeup.h"
#include "core/config/app_config.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "core/network/in_flight_read.h"
#include "core/network/reply_decoder.h"
#include "core/network/reply_timeout_guard.h"
#include "core/ui/navigator.h"
#include "core/ui/network_error_prompts.h"
#include "core/ui/snack_bar_host.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <cstring>

namespace velora {

namespace {

void releaseSharedClient();

std::unique_ptr<ApiClient>& sharedClient() {
    static std::unique_ptr<ApiClient> client;
    static bool releasedWithTheApplication = false;
    if (!releasedWithTheApplication && QCoreApplication::instance()) {
        // An access manager outliving the application leaves its network thread handling
        // events with no application: the client goes while the application still stands.
        qAddPostRoutine(releaseSharedClient);
        releasedWithTheApplication = true;
    }
    return client;
}

void releaseSharedClient() {
    sharedClient().reset();
}

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// RFC 3986 dot-segment removal on a path as written: only literal "." and ".." count, so a
// percent-encoded segment stays what the caller made it.
QString removeDotSegments(const QString& path) {
    const QStringList input = path.split(QLatin1Char('/'));
    QStringList output;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    for (qsizetype i = absolute ? 1 : 0; i < input.size(); ++i) {
        const QString& segment = input.at(i);
        const bool last = i == input.size() - 1;
        if (segment == QLatin1String(".")) {
            if (last) {
                output.append(QString());
            }
            continue;
        }
        if (segment == QLatin1String("..")) {
            if (!output.isEmpty()) {
                output.removeLast();
            }
            if (last) {
                output.append(QString());
            }
            continue;
        }
        output.append(segment);
    }
    const QString joined = output.join(QLatin1Char('/'));
    return absolute ? QLatin1Char('/') + joined : joined;
}

// A request body that can be read once. The network access manager sends a request again by
// itself when its connection closes before an answer; with a body it cannot rewind it fails
// instead, so a request that is not safe to repeat goes out once.
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(QByteArray data)
        : m_data(std::move(data)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return m_data.size() - m_position + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* out, qint64 maxSize) override {
        const qint64 count = std::min<qint64>(maxSize, m_data.size() - m_position);
        if (count <= 0) {
            return -1;
        }
        std::memcpy(out, m_data.constData() + m_position, static_cast<size_t>(count));
        m_position += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    // What the network access manager asks before it sends the body again: it cannot be.
    bool reset() override { return false; }

private:
    QByteArray m_data;
    qint64 m_position = 0;
};

TransportFailureKind kindOf(QNetworkReply::NetworkError error, bool requestWentOut) {
    switch (error) {
    case QNetworkReply::ContentReSendError:
        return TransportFailureKind::ConnectionError;
    case QNetworkReply::TimeoutError:
        return requestWentOut ? TransportFailureKind::ReceiveTimeout
                              : TransportFailureKind::ConnectionTimeout;
    case QNetworkReply::OperationCanceledError:
        return TransportFailureKind::Cancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return TransportFailureKind::BadCertificate;
    default:
        break;
    }
    const int code = static_cast<int>(error);
    if ((code >= 1 && code < 100) || (code >= 101 && code < 200)) {
        return TransportFailureKind::ConnectionError;
    }
    return TransportFailureKind::Unknown;
}

QString timeoutMessage(TransportFailureKind kind, std::chrono::milliseconds limit) {
    const QString seconds = QString::number(limit.count() / 1000.0, 'g', 3);
    if (kind == TransportFailureKind::ConnectionTimeout) {
        return QStringLiteral("The connection to the service took longer than %1 s.").arg(seconds);
    }
    return QStringLiteral("The service did not answer within %1 s.").arg(seconds);
}

// The save of the reading place: a copy sent again could land after a later save and undo it.
bool isOrderedWrite(const ApiRequest& request) {
    return request.method == "PUT" &&
           request.path.startsWith(QLatin1String("/book-read-session/update/"));
}

// POST may have been carried out by the service although its answer was lost, and an ordered
// write must not land after a later one: neither is sent again without the caller deciding.
bool isSafeToRepeat(const ApiRequest& request) {
    return request.method != "POST" && request.method != "PATCH" && !isOrderedWrite(request);
}

// What makes two reads the same: the address and every header they would send.
QString readKey(const QNetworkRequest& request) {
    QString key = request.url().toString(QUrl::FullyEncoded);
    QList<QByteArray> names = request.rawHeaderList();
    std::sort(names.begin(), names.end());
    for (const QByteArray& name : names) {
        key += QLatin1Char('\n') + QString::fromLatin1(name) + QLatin1Char(':') +
               QString::fromLatin1(request.rawHeader(name));
    }
    return key;
}

// The reads under way, per client.
using ReadsUnderWay = QHash<QString, std::shared_ptr<InFlightRead>>;
QHash<const ApiClient*, ReadsUnderWay>& readsUnderWay() {
    // Never destroyed: the shared client outlives every other static at exit.
    static auto* reads = new QHash<const ApiClient*, ReadsUnderWay>();
    return *reads;
}
ReadsUnderWay& readsOf(const ApiClient* client) {
    return readsUnderWay()[client];
}

} // namespace

ApiClient::ApiClient(ApiClientOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_tls(QSslConfiguration::defaultConfiguration()) {
    m_tls.setProtocol(QSsl::TlsV1_2OrLater);
}

ApiClient::~ApiClient() {
    // Waiting callers are not resumed here: their owners may already be gone. Whoever owns the
    // client and its callers ends the requests first (endRequests()) while all still live.
    m_ending = true;
    readsUnderWay().remove(this);
}

void ApiClient::endRequests() {
    const bool wasEnding = std::exchange(m_ending, true);
    m_waits.endAll();
    m_ending = wasEnding;
}

namespace {

TransportFailure endedFailure() {
    return TransportFailure(TransportFailureKind::Cancelled,
                            QStringLiteral("The request was ended before its answer came."));
}

} // namespace

ApiClient& ApiClient::client() {
    std::unique_ptr<ApiClient>& shared = sharedClient();
    if (!shared) {
        const AppConfig& config = AppConfig::current();
        if (config.baseUrl.isEmpty() || config.apiKey.isEmpty()) {
            qCWarning(lcNetwork) << "No BASE_URL or X_API_KEY is configured; requests will fail.";
        }
        shared = std::make_unique<ApiClient>(ApiClientOptions{config.baseUrl, config.apiKey});
    }
    return *shared;
}

void ApiClient::install(std::unique_ptr<ApiClient> client) {
    sharedClient() = std::move(client);
}

void ApiClient::endSharedRequests() {
    if (const std::unique_ptr<ApiClient>& shared = sharedClient()) {
        shared->endRequests();
    }
}

void ApiClient::setToken(const QString& token) {
    if (token != m_token) {
        ++m_session;
    }
    m_token = token;
}

void ApiClient::clearToken() {
    if (!m_token.isEmpty()) {
        ++m_session;
    }
    m_token.clear();
}

QCoro::Task<ApiReply> ApiClient::get(const QString& path, HttpHeaders headers) {
    return send(ApiRequest{"GET", path, std::monostate{}, std::move(headers)});
}

QCoro::Task<ApiReply> ApiClient::post(const QString& path, QJsonValue body, HttpHeaders headers) {
    return send(ApiRequest{"POST", path, std::move(body), std::move(headers)});
}

QCoro::Task<ApiReply> ApiClient::post(const QString& path, JsonText body, HttpHeaders headers) {
    return send(ApiRequest{"POST", path, std::move(body), std::move(headers)});
}

QCoro::Task<ApiReply> ApiClient::postForm(const QString& path, FormFields fields,
                                          HttpHeaders headers) {
    return send(ApiRequest{"POST", path, std::move(fields), std::move(headers)});
}

QCoro::Task<ApiReply> ApiClient::put(const QString& path, QJsonValue body, HttpHeaders headers) {
    return send(ApiRequest{"PUT", path, std::move(body), std::move(headers)});
}

QCoro::Task<ApiReply> ApiClient::put(const QString& path, JsonText body, HttpHeaders headers) {
    return send(ApiRequest{"PUT", path, std::move(body), std::move(headers)});
}

QCoro::Task<ApiReply> ApiClient::putForm(const QString& path, FormFields fields,
                                         HttpHeaders headers) {
    return send(ApiRequest{"PUT", path, std::move(fields), std::move(headers)});
}

QCoro::Task<ApiReply> ApiClient::deleteResource(const QString& path, HttpHeaders headers) {
    return send(ApiRequest{"DELETE", path, std::monostate{}, std::move(headers)});
}

QUrl ApiClient::requestAddress(const QString& baseUrl, const QString& path) {
    QString text = baseUrl + path;
    const qsizetype schemeMark = text.indexOf(QLatin1String(":/"));
    if (schemeMark >= 0 && text.indexOf(QLatin1String(":/"), schemeMark + 1) < 0) {
        const qsizetype restStart = schemeMark + 2;
        text = text.left(restStart) +
               text.mid(restStart).replace(QLatin1String("//"), QLatin1String("/"));
    }

    // Split off the authority and the query or fragment, and resolve dots in the path alone.
    qsizetype pathStart = 0;
    const qsizetype authorityMark = text.indexOf(QLatin1String("://"));
    if (authorityMark >= 0) {
        pathStart = authorityMark + 3;
        while (pathStart < text.size() && text.at(pathStart) != QLatin1Char('/') &&
               text.at(pathStart) != QLatin1Char('?') && text.at(pathStart) != QLatin1Char('#')) {
            ++pathStart;
        }
    }
    qsizetype pathEnd = pathStart;
    while (pathEnd < text.size() && text.at(pathEnd) != QLatin1Char('?') &&
           text.at(pathEnd) != QLatin1Char('#')) {
        ++pathEnd;
    }
    const QString resolved = removeDotSegments(text.mid(pathStart, pathEnd - pathStart));
    return QUrl(text.left(pathStart) + resolved + text.mid(pathEnd));
}

QNetworkRequest ApiClient::buildRequest(const QUrl& url, const ApiRequest& request) const {
    QNetworkRequest networkRequest(url);
    networkRequest.setRawHeader("x-api-key", m_options.apiKey.toUtf8());
    // A multipart body brings its own type with the boundary.
    if (!std::holds_alternative<FormFields>(request.body)) {
        networkRequest.setRawHeader("Content-Type", "application/json");
    }
    if (!m_token.isEmpty()) {
        networkRequest.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    }
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }
    if (url.scheme() == QLatin1String("https")) {
        networkRequest.setSslConfiguration(m_tls);
    }
    return networkRequest;
}

QNetworkReply* ApiClient::dispatch(const QNetworkRequest& networkRequest,
                                   const ApiRequest& request) {
    QNetworkRequest outgoing = networkRequest;
    std::optional<QByteArray> bytes;
    if (const auto* fields = std::get_if<FormFields>(&request.body)) {
        MultipartForm form = MultipartForm::of(*fields);
        outgoing.setRawHeader("Content-Type", form.contentType);
        outgoing.setRawHeader("MIME-Version", "1.0");
        bytes = std::move(form.body);
    } else if (const auto* text = std::get_if<JsonText>(&request.body)) {
        bytes = text->text();
    } else if (const auto* json = std::get_if<QJsonValue>(&request.body);
               json && !json->isUndefined()) {
        bytes = compactJsonText(*json);
    }
    if (!isSafeToRepeat(request)) {
        const QByteArray once = bytes.value_or(QByteArray(""));
        outgoing.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        outgoing.setHeader(QNetworkRequest::ContentLengthHeader, once.size());
        auto* body = new OneShotBody(once);
        QNetworkReply* reply = m_network.sendCustomRequest(outgoing, request.method, body);
        body->setParent(reply);
        return reply;
    }
    if (!bytes && request.method == "GET") {
        return m_network.get(outgoing);
    }
    if (!bytes && request.method == "DELETE") {
        return m_network.deleteResource(outgoing);
    }
    return m_network.sendCustomRequest(outgoing, request.method, bytes.value_or(QByteArray("")));
}

QCoro::Task<ApiReply> ApiClient::sendOnce(const ApiRequest& request) {
    const QUrl url = requestAddress(m_options.baseUrl, request.path);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        throw TransportFailure(TransportFailureKind::Unknown,
                               QStringLiteral("The request address is no valid http(s) address; "
                                              "check BASE_URL in the configuration."));
    }

    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        dispatch(buildRequest(url, request), request));
    ReplyTimeoutGuard guard(reply.get(), m_options.connectTimeout, m_options.receiveTimeout);
    co_await m_waits.waitForFinished(reply.get());
    if (m_ending) {
        throw endedFailure();
    }

    if (const std::optional<TransportFailureKind> expired = guard.expired()) {
        const auto limit = *expired == TransportFailureKind::ConnectionTimeout
                               ? m_options.connectTimeout
                               : m_options.receiveTimeout;
        qCInfo(lcNetwork).noquote() << request.method << request.path << "timed out";
        throw TransportFailure(*expired, timeoutMessage(*expired, limit));
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const TransportFailureKind kind = kindOf(reply->error(), guard.requestWentOut());
        qCInfo(lcNetwork).noquote()
            << request.method << request.path << "failed:" << transportFailureKindName(kind);
        throw TransportFailure(
            kind,
            QStringLiteral("The request could not be completed: %1").arg(reply->errorString()));
    }

    ApiReply result;
    result.statusCode = status.toInt();
    QByteArray body = reply->readAll();
    // The reply goes before a decode that may outlast this client (its manager owns the reply).
    reply.reset();
    QPointer<ApiClient> self(this);
    QCoro::Task<std::optional<QJsonValue>> decoding =
        ReplyDecoder::decodeAsync(std::move(body), m_waits);
    std::optional<QJsonValue> decoded = co_await std::move(decoding);
    if (!self || self->m_ending || !decoded) {
        throw endedFailure();
    }
    result.body = std::move(*decoded);
    if (result.statusCode < 200 || result.statusCode > 299) {
        qCInfo(lcNetwork).noquote()
            << request.method << request.path << "answered" << result.statusCode;
        const QString message = badResponseMessage(result.statusCode);
        throw TransportFailure(TransportFailureKind::BadResponse, message, std::move(result));
    }
    co_return result;
}

QCoro::Task<ApiReply> ApiClient::send(ApiRequest request) {
    if (m_ending) {
        throw endedFailure();
    }
    // A read that matches one under way joins it: one request, one answer for all.
    std::shared_ptr<InFlightRead> read;
    QString key;
    if (request.method == "GET" && std::holds_alternative<std::monostate>(request.body)) {
        key = readKey(buildRequest(requestAddress(m_options.baseUrl, request.path), request));
        if (const std::shared_ptr<InFlightRead> running = readsOf(this).value(key)) {
            if (!running->done) {
                Wakeup joined;
                connect(running.get(), &InFlightRead::finished, &joined,
                        [&joined] { joined.wake(); });
                co_await m_waits.wait(joined);
                if (!running->done) {
                    throw endedFailure();
                }
            }
            if (running->failure) {
                std::rethrow_exception(running->failure);
            }
            // A copy of its own for each caller: the task takes its value by moving it.
            ApiReply shared = *running->reply;
            co_return shared;
        }
        read = std::make_shared<InFlightRead>();
        readsOf(this).insert(key, read);
    }

    QPointer<ApiClient> self(this);
    // The session the request goes out under (sendOnce builds it before its first wait).
    const std::optional<quint64> sentSession = requestSession();
    std::optional<ApiReply> reply;
    std::optional<TransportFailure> failure;
    std::exception_ptr error;
    try {
        reply = co_await sendOnce(request);
    } catch (const TransportFailure& caught) {
        failure = caught;
    } catch (...) {
        error = std::current_exception();
    }
    if (failure) {
        if (failure->statusCode() == 401) {
            // The request fails for its caller in every case, after the session's one answer.
            if (self && !self->m_ending) {
                co_await self->endRejectedSession(sentSession);
            }
            error = std::make_exception_ptr(*failure);
        } else if (!self || self->m_ending) {
            error = std::make_exception_ptr(*failure);
        } else {
            try {
                reply = co_await handleFailure(request, *failure);
            } catch (...) {
                error = std::current_exception();
            }
        }
    }

    if (read) {
        read->reply = reply;
        read->failure = error;
        read->done = true;
        if (self && readsOf(self).value(key) == read) {
            readsOf(self).remove(key);
        }
        Q_EMIT read->finished();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    if (self) {
        Q_EMIT self->requestSucceeded();
    }
    co_return *reply;
}

QCoro::Task<void> ApiClient::endRejectedSession(std::optional<quint64> session) {
    // One forced sign-out per session, however many of its requests are rejected: a rejection
    // of a session already ended or replaced, or of a request that carried none, only fails.
    if (!session || session != requestSession() || m_isHandlingUnauthorized) {
        co_return;
    }
    QWidget* context = navigatorKey().currentContext();
    if (!context) {
        co_return;
    }
    m_isHandlingUnauthorized = true;
    QPointer<ApiClient> self(this);
    try {
        if (m_unauthorizedAction) {
            co_await m_unauthorizedAction(context);
        }
    } catch (const std::exception& error) {
        qCWarning(lcNetwork).noquote() << "Forced sign-out failed:" << textFormOf(error);
    }
    // The sign-out replaces the screens: show the message over what is there now.
    showSnackBar(navigatorKey().currentContext(), QString::fromUtf8(kSessionExpiredMessage),
                 QColor::fromRgba(kSessionExpiredColour));
    if (self) {
        self->m_isHandlingUnauthorized = false;
    }
}

QCoro::Task<ApiReply> ApiClient::handleFailure(const ApiRequest& request,
                                               const TransportFailure& failure) {
    // A request that is not safe to repeat goes back to its caller, who knows what to read.
    if (failure.isTimeout() && !m_isShowingTimeoutDialog && isSafeToRepeat(request)) {
        m_isShowingTimeoutDialog = true;
        bool retry = false;
        try {
            retry = co_await showTimeoutDialog();
        } catch (const std::exception& error) {
            qCWarning(lcNetwork).noquote() << "Timeout dialog failed:" << textFormOf(error);
        }
        m_isShowingTimeoutDialog = false;
        if (retry) {
            co_return co_await send(request);
        }
    }
    throw failure;
}

QCoro::Task<bool> ApiClient::showTimeoutDialog() {
    Navigator* navigator = navigatorKey().navigator();
    const NetworkErrorPrompts* prompts = NetworkErrorPrompts::installed();
    if (navigatorKey().currentContext() == nullptr || navigator == nullptr || prompts == nullptr) {
        co_return false;
    }
    QPointer<Navigator> guard(navigator);
    // Only the button asks for a retry; Escape closes without one.
    QWidget* dialog = prompts->createTimeoutPrompt(
        [guard] {
            if (guard) {
                guard->pop(true);
            }
        },
        [guard] {
            if (guard) {
                guard->pop(false);
            }
        });
    const std::any answer = co_await navigator->showDialog(dialog, /*barrierDismissible=*/false);
    const bool* retry = std::any_cast<bool>(&answer);
    co_return retry != nullptr&&* retry;
}

} // namespace velora
