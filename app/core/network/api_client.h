#pragma once

#include "core/network/multipart_form.h"
#include "core/network/reply_waits.h"
#include "core/network/transport_failure.h"

#include <QByteArray>
#include <QColor>
#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace velora {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// A JSON body already written as text, for bodies whose key order matters (QJsonObject sorts
// its keys). A class rather than an aggregate: GCC 12 destroys aggregate temporaries in a
// co_await operand twice.
class JsonText {
public:
    explicit JsonText(QByteArray text)
        : m_text(std::move(text)) {}
    const QByteArray& text() const { return m_text; }

private:
    QByteArray m_text;
};

// Keep ApiRequest out of co_await operands as a braced temporary (see JsonText): build it in a
// named variable, or use the method helpers of ApiClient.
struct ApiRequest {
    QByteArray method; // "GET", "POST", "PUT", "DELETE"
    QString path;
    std::variant<std::monostate, QJsonValue, FormFields, JsonText> body;
    HttpHeaders headers; // extra headers of this request
};

struct ApiClientOptions {
    QString baseUrl;
    QString apiKey;
    std::chrono::milliseconds connectTimeout{15000};
    std::chrono::milliseconds receiveTimeout{15000};
};

// The one HTTP client of the learning service: base address, API key, bearer token, the time
// limits and the error handler (401 -> the one forced sign-out, timeouts -> retry dialog).
class ApiClient : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kSessionExpiredMessage =
        "Sesi Anda telah berakhir. Silakan login kembali.";
    static constexpr QRgb kSessionExpiredColour = 0xFFFF9800;

    explicit ApiClient(ApiClientOptions options, QObject* parent = nullptr);
    // Ends every request still under way: its caller resumes with a cancellation.
    ~ApiClient() override;

    // The shared client, created at first use from the installed configuration. The
    // application root hands it to every repository and state object that sends requests.
    static ApiClient& client();
    // Replaces the shared client (tests point it at their own server).
    static void install(std::unique_ptr<ApiClient> client);
    // Ends the requests of the shared client, if there is one (see endRequests()).
    static void endSharedRequests();
    // The bearer token of every later request ("Authorization: Bearer <token>").
    void setToken(const QString& token);
    void clearToken();
    bool hasBearerToken() const { return !m_token.isEmpty(); }
    // The session that requests go out under now: changes whenever the token is set to another
    // or cleared; none without a token. A 401 ends only the session its request went out under.
    std::optional<quint64> requestSession() const {
        return m_token.isEmpty() ? std::nullopt : std::optional<quint64>(m_session);
    }

    QCoro::Task<ApiReply> get(const QString& path, HttpHeaders headers = {});
    QCoro::Task<ApiReply> post(const QString& path, QJsonValue body = QJsonValue::Undefined,
                               HttpHeaders headers = {});
    QCoro::Task<ApiReply> postForm(const QString& path, FormFields fields,
                                   HttpHeaders headers = {});
    QCoro::Task<ApiReply> post(const QString& path, JsonText body, HttpHeaders headers = {});
    QCoro::Task<ApiReply> put(const QString& path, QJsonValue body = QJsonValue::Undefined,
                              HttpHeaders headers = {});
    QCoro::Task<ApiReply> put(const QString& path, JsonText body, HttpHeaders headers = {});
    QCoro::Task<ApiReply> putForm(const QString& path, FormFields fields, HttpHeaders headers = {});
    QCoro::Task<ApiReply> deleteResource(const QString& path, HttpHeaders headers = {});

    // Sends one request through the error handler. Fails with TransportFailure, except for a
    // timeout that the user retried successfully from the dialog.
    QCoro::Task<ApiReply> send(ApiRequest request);

    // Base address + path, joined by the service's rule.
    static QUrl requestAddress(const QString& baseUrl, const QString& path);

    // The one answer to a rejected session (HTTP 401): when `session` (the one a request went
    // out under) is still current and a screen is up, runs the unauthorized action and shows
    // the session-ended message, once however many of its requests are rejected. Every 401 the
    // client receives comes here; the book requests' guard hands its own rejections here too.
    QCoro::Task<void> endRejectedSession(std::optional<quint64> session);

    // What the one answer to a rejected session runs: given the navigator's current context,
    // signs the user out locally. Installed by the application root.
    using UnauthorizedAction = std::function<QCoro::Task<void>(QWidget* context)>;
    void setUnauthorizedAction(UnauthorizedAction action) {
        m_unauthorizedAction = std::move(action);
    }

    QNetworkAccessManager& networkAccess() { return m_network; }

    // Ends every request under way now, and any sent while they unwind: each fails with a
    // cancellation. For an owner of the callers that goes away while they wait.
    void endRequests();

Q_SIGNALS:
    // A request came back with an answer the service gave as a success: the service is
    // reachable again, whatever failed before.
    void requestSucceeded();

private:
    QCoro::Task<ApiReply> sendOnce(const ApiRequest& request);
    QCoro::Task<ApiReply> handleFailure(const ApiRequest& request, const TransportFailure& failure);
    QCoro::Task<bool> showTimeoutDialog();
    QNetworkRequest buildRequest(const QUrl& url, const ApiRequest& request) const;
    QNetworkReply* dispatch(const QNetworkRequest& networkRequest, const ApiRequest& request);

    ApiClientOptions m_options;
    QNetworkAccessManager m_network;
    // One TLS configuration for every request of this manager, so connections are reused.
    QSslConfiguration m_tls;
    QString m_token;
    quint64 m_session = 0;
    UnauthorizedAction m_unauthorizedAction;
    bool m_isHandlingUnauthorized = false;
    bool m_isShowingTimeoutDialog = false;
    // The waits of requests and of reads that joined one, which endRequests() ends.
    ReplyWaits m_waits;
    bool m_ending = false;
};

} // namespace velora
