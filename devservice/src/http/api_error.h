#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <exception>

namespace velora::dev {

// Thrown by a handler to refuse a request; the router turns it into a failure envelope.
class ApiError : public std::exception {
public:
    ApiError(int status, QString message, QJsonValue data = QJsonValue::Null);

    int status() const { return m_status; }
    const QString& message() const { return m_message; }
    const QJsonValue& data() const { return m_data; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_status;
    QString m_message;
    QJsonValue m_data;
    QByteArray m_what;
};

} // namespace velora::dev
