/*
 * Builds the text around a failed request. This covers a reply body as compact text, a readable
 * name for each failure kind, and a message for a refused status that explains it in general
 * words. It also builds the exception's text form, which the constructor computes once from the
 * kind and message and stores, so what() returns a pointer that lives as long as the failure.
 */
#include "core/network/transport_failure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velora {

namespace {

// Strings come out without quotes, and undefined comes out as empty text. QJsonDocument writes
// only objects and arrays, so any other scalar is wrapped in a one-element array and the brackets
// are cut off: 3 is written as "[3]" and becomes "3", and null becomes "null".
QString compactJson(const QJsonValue& value) {
    if (value.isObject()) {
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    if (value.isArray()) {
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    }
    if (value.isString()) {
        return value.toString();
    }
    if (value.isUndefined()) {
        return {};
    }
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// Ranges are checked around the table of named codes. 1xx and 3xx get one text each, named codes
// get their own, and any other 4xx or 5xx gets its class text, so 418 gives the client-error text.
// Codes below 100, from 600 up, or in 2xx fall to the out-of-range text.
QString statusMeaning(int status) {
    if (status >= 100 && status < 200) {
        return QStringLiteral("Informational: the request was received and is still being "
                              "processed");
    }
    if (status >= 300 && status < 400) {
        return QStringLiteral("Redirection: the service points elsewhere and the request was "
                              "not completed");
    }
    switch (status) {
    case 400:
        return QStringLiteral("Bad request: the service could not understand the request");
    case 401:
        return QStringLiteral("Unauthorized: the request lacks valid credentials");
    case 403:
        return QStringLiteral("Forbidden: the service refuses to carry out the request");
    case 404:
        return QStringLiteral("Not found: the service has nothing at this address");
    case 405:
        return QStringLiteral("Method not allowed at this address");
    case 408:
        return QStringLiteral("Request timeout: the service gave up waiting for the request");
    case 409:
        return QStringLiteral("Conflict with the current state of the resource");
    case 413:
        return QStringLiteral("Payload too large for the service");
    case 422:
        return QStringLiteral("Unprocessable content: the request was understood but its "
                              "content was refused");
    case 429:
        return QStringLiteral("Too many requests in a given amount of time");
    case 500:
        return QStringLiteral("Internal server error: the service failed to complete a "
                              "request that looked valid");
    case 502:
        return QStringLiteral("Bad gateway: an upstream service gave an invalid reply");
    case 503:
        return QStringLiteral("Service unavailable: the service cannot handle the request "
                              "right now");
    case 504:
        return QStringLiteral("Gateway timeout: an upstream service did not answer in time");
    default:
        break;
    }
    if (status >= 400 && status < 500) {
        return QStringLiteral("Client error: the service refused the request as sent");
    }
    if (status >= 500 && status < 600) {
        return QStringLiteral("Server error: the service failed to complete the request");
    }
    return QStringLiteral("The status is outside the range the client accepts");
}

} // namespace

QString ApiReply::bodyText() const {
    return compactJson(body);
}

QString transportFailureKindName(TransportFailureKind kind) {
    switch (kind) {
    case TransportFailureKind::ConnectionTimeout:
        return QStringLiteral("connection timeout");
    case TransportFailureKind::SendTimeout:
        return QStringLiteral("send timeout");
    case TransportFailureKind::ReceiveTimeout:
        return QStringLiteral("receive timeout");
    case TransportFailureKind::BadCertificate:
        return QStringLiteral("bad certificate");
    case TransportFailureKind::BadResponse:
        return QStringLiteral("bad response");
    case TransportFailureKind::Cancelled:
        return QStringLiteral("request cancelled");
    case TransportFailureKind::ConnectionError:
        return QStringLiteral("connection error");
    // Unknown shares its name with any value outside the listed kinds.
    case TransportFailureKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString badResponseMessage(int statusCode) {
    return QStringLiteral("The request failed with status code %1 (%2); only statuses 200 to "
                          "299 are accepted.")
        .arg(statusCode)
        .arg(statusMeaning(statusCode));
}

// m_what is declared after the kind and message, so both are already set when textForm() runs
// here.
TransportFailure::TransportFailure(TransportFailureKind kind, QString message,
                                   std::optional<ApiReply> reply)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_reply(std::move(reply))
    , m_what(textForm().toStdString()) {}

QString TransportFailure::textForm() const {
    return QStringLiteral("TransportFailure [%1]: %2")
        .arg(transportFailureKindName(m_kind), m_message);
}

// Only the three timeout kinds count; cancellation and connection errors do not.
bool TransportFailure::isTimeout() const {
    return m_kind == TransportFailureKind::ConnectionTimeout ||
           m_kind == TransportFailureKind::SendTimeout ||
           m_kind == TransportFailureKind::ReceiveTimeout;
}

} // namespace velora
