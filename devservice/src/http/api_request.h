#pragma once

#include "sessions/device_session.h"

#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QString>

#include <optional>

class QHttpServerRequest;

namespace velora::dev {

class MultipartForm;

// A request as a handler sees it: path parameters, the bearer's session when one was
// presented and is valid, and readers of the body that refuse bad input with ApiError.
class ApiRequest {
public:
    ApiRequest(const QHttpServerRequest& http, QHash<QString, QString> parameters,
               std::optional<DeviceSession> session);

    QString parameter(const QString& name) const;
    // The bearer's session; always present on routes that require one.
    const std::optional<DeviceSession>& session() const { return m_session; }
    const DeviceSession& requireSession() const;

    QByteArray header(const QByteArray& name) const;
    QHostAddress remoteAddress() const;

    QJsonObject jsonObject() const;
    MultipartForm form() const;

private:
    const QHttpServerRequest& m_http;
    QHash<QString, QString> m_parameters;
    std::optional<DeviceSession> m_session;
};

} // namespace velora::dev
