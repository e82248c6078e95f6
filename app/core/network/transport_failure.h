#pragma once

#include <QJsonValue>
#include <QString>
#include <exception>
#include <optional>
#include <string>

namespace velora {

// What came back from the service: the status and the decoded JSON body
// (undefined when the body was empty or not JSON).
struct ApiReply {
    int statusCode = 0;
    QJsonValue body;
    // The whole decoded body in its text form ("" without a body).
    QString bodyText() const;
};

enum class TransportFailureKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse,
    Cancelled,
    ConnectionError,
    Unknown,
};

QString transportFailureKindName(TransportFailureKind kind);

// The message of a bad response: the status explained in general words (never the body).
QString badResponseMessage(int statusCode);

// A failed request of the shared client: its kind, the reply when one came, a message, and a
// text form made of the kind and the message.
class TransportFailure : public std::exception {
public:
    TransportFailure(TransportFailureKind kind, QString message,
                     std::optional<ApiReply> reply = std::nullopt);

    TransportFailureKind kind() const { return m_kind; }
    const std::optional<ApiReply>& reply() const { return m_reply; }
    const QString& message() const { return m_message; }
    QString textForm() const;
    bool isTimeout() const;
    // Status of the reply, 0 without one.
    int statusCode() const { return m_reply ? m_reply->statusCode : 0; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    TransportFailureKind m_kind;
    QString m_message;
    std::optional<ApiReply> m_reply;
    std::string m_what;
};

} // namespace velora
