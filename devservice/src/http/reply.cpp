/*
 * Builds Reply values and converts them to Qt server responses. The envelope helpers serialise
 * {"data", "message"} as compact JSON with the application/json type, while plainText and content
 * always carry status 200.
 */
#include "http/reply.h"

#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>

namespace velora::dev {

Reply::Reply(int status, QByteArray contentType, QByteArray body)
    : m_status(status)
    , m_contentType(std::move(contentType))
    , m_body(std::move(body)) {}

Reply Reply::envelope(int status, const QJsonValue& data, const QString& message) {
    // Both keys are always present, so a failure with no data sends "data": null.
    const QJsonObject object{{QStringLiteral("data"), data}, {QStringLiteral("message"), message}};
    return Reply(status, QByteArrayLiteral("application/json"),
                 QJsonDocument(object).toJson(QJsonDocument::Compact));
}

Reply Reply::ok(const QJsonValue& data, const QString& message) {
    return envelope(200, data, message);
}

// Takes message before data, unlike envelope, so that data can default to null.
Reply Reply::failure(int status, const QString& message, const QJsonValue& data) {
    return envelope(status, data, message);
}

Reply Reply::plainText(const QByteArray& text) {
    return Reply(200, QByteArrayLiteral("text/plain; charset=utf-8"), text);
}

Reply Reply::content(const QByteArray& contentType, const QByteArray& body) {
    return Reply(200, contentType, body);
}

QHttpServerResponse Reply::toResponse() const {
    return QHttpServerResponse(m_contentType, m_body,
                               static_cast<QHttpServerResponse::StatusCode>(m_status));
}

} // namespace velora::dev
