#pragma once

#include <QTcpServer>

namespace velora::dev {

struct ServiceConfig;

// The listening socket of the HTTP front. A request whose Content-Length is over the body
// limit is refused with 413 as soon as its head is in, before any of its body is read; the
// front never sees it. (A body sent without a length is still checked once it is read.)
class RequestSizeGate final : public QTcpServer {
public:
    explicit RequestSizeGate(const ServiceConfig& config, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    const ServiceConfig& m_config;
};

} // namespace velora::dev
