#pragma once

#include <QAbstractHttpServer>

namespace velora::dev {

class Router;

// The HTTP front: hands every request to the router and writes its reply.
class ServiceHttpServer final : public QAbstractHttpServer {
    Q_OBJECT

public:
    explicit ServiceHttpServer(const Router& router, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    const Router& m_router;
};

} // namespace velora::dev
