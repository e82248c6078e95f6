#pragma once

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QTcpSocket;

namespace velora::dev {

class Reply;
class Router;

// The HTTP front: hands every request to the router and writes its reply.
class ServiceHttpServer final : public QAbstractHttpServer {
    Q_OBJECT

public:
    // Chooses the requests whose replies are held back (their effects still apply at once).
    using HoldRule = std::function<bool(const QHttpServerRequest& request)>;

    explicit ServiceHttpServer(const Router& router, QObject* parent = nullptr);
    ~ServiceHttpServer() override;

    // Tests hold replies to look at a client while it waits for them.
    void setHoldRule(HoldRule rule);
    int heldReplyCount() const;
    // Sends every held reply whose connection is still open, in arrival order.
    void releaseHeldReplies();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct HeldReply;
    static void send(const Reply& reply, QHttpServerResponder& responder,
                     const QPointer<QTcpSocket>& socket);

    const Router& m_router;
    HoldRule m_holdRule;
    std::vector<std::unique_ptr<HeldReply>> m_held;
};

} // namespace velora::dev
