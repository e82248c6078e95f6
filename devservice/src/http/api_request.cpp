/*
 * Wraps a server request together with its route parameters and optional session, and turns bad
 * input into ApiError: 401 with no session, 400 for malformed JSON or multipart, and 415 for the
 * wrong content type.
 */
#include "http/api_request.h"

#include "http/api_error.h"
#include "http/multipart_form.h"

#include <QHttpServerRequest>
#include <QJsonDocument>

namespace velora::dev {

// Only a reference to the server request is kept, so an ApiRequest must not outlive the request it
// wraps.
ApiRequest::ApiRequest(const QHttpServerRequest& http, QHash<QString, QString> parameters,
                       std::optional<DeviceSession> session)
    : m_http(http)
    , m_parameters(std::move(parameters))
    , m_session(std::move(session)) {}

QString ApiRequest::parameter(const QString& name) const {
    // An absent parameter gives an empty string, not an error.
    return m_parameters.value(name);
}

const DeviceSession& ApiRequest::requireSession() const {
    if (!m_session) {
        throw ApiError(401, QStringLiteral("Sesi tidak valid. Silakan login kembali."));
    }
    return *m_session;
}

QByteArray ApiRequest::header(const QByteArray& name) const {
    return m_http.value(name);
}

QHostAddress ApiRequest::remoteAddress() const {
    return m_http.remoteAddress();
}

QJsonObject ApiRequest::jsonObject() const {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_http.body(), &error);
    // An empty body also fails to parse and gets this 400.
    if (error.error != QJsonParseError::NoError) {
        throw ApiError(400, QStringLiteral("Isi permintaan bukan JSON yang valid."));
    }
    // Valid JSON that is not an object, such as an array or a bare number, gets its own message.
    if (!document.isObject()) {
        throw ApiError(400, QStringLiteral("Isi permintaan harus berupa objek JSON."));
    }
    return document.object();
}

MultipartForm ApiRequest::form() const {
    const QByteArray contentType = m_http.value(QByteArrayLiteral("Content-Type"));
    // The content type is checked here as well as in parse, so a wrong type gets 415 and stays
    // distinct from a malformed body, which gets 400.
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data")) {
        throw ApiError(415, QStringLiteral("Isi permintaan harus berupa multipart/form-data."));
    }
    std::optional<MultipartForm> form = MultipartForm::parse(contentType, m_http.body());
    if (!form) {
        throw ApiError(400, QStringLiteral("Isi permintaan bukan data multipart yang valid."));
    }
    return *form;
}

} // namespace velora::dev
