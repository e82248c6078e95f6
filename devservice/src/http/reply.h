#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

class QHttpServerResponse;

namespace velora::dev {

// One HTTP answer. API answers are the envelope {"data": ..., "message": "..."} as JSON.
class Reply {
public:
    static Reply ok(const QJsonValue& data, const QString& message = QStringLiteral("OK"));
    static Reply failure(int status, const QString& message,
                         const QJsonValue& data = QJsonValue::Null);
    static Reply plainText(const QByteArray& text);
    // A file's bytes as they are (pictures under the storage address).
    static Reply content(const QByteArray& contentType, const QByteArray& body);

    int status() const { return m_status; }
    const QByteArray& contentType() const { return m_contentType; }
    const QByteArray& body() const { return m_body; }

    QHttpServerResponse toResponse() const;

private:
    Reply(int status, QByteArray contentType, QByteArray body);
    static Reply envelope(int status, const QJsonValue& data, const QString& message);

    int m_status;
    QByteArray m_contentType;
    QByteArray m_body;
};

} // namespace velora::dev
