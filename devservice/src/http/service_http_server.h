#pragma once

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QTcpSocket;

namespace velora::dev {

class Reply;
class Router;

// The HTTP front: hands every request to the router and writes its reply. Replies may be
// ready out of turn (some are worked on off the service's thread); each connection still gets
// them in the order of its requests.
class ServiceHttpServer final : public QAbstractHttpServer {
    Q_OBJECT

public:
    // Chooses the requests whose replies are held back (their effects still apply at once).
    using HoldRule = std::function<bool(const QHttpServerRequest& request)>;

    explicit ServiceHttpServer(const Router& router, QObject* parent = nullptr);
    ~ServiceHttpServer() override;

    // Tests hold replies to look at a client while it waits for them.
    void setHoldRule(HoldRule rule);
    // Held replies that are ready, i.e. whose requests have taken effect.
    int heldReplyCount() const;
    // Sends every held reply whose connection is still open, in arrival order.
    void releaseHeldReplies();

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct PendingReply;
    // The replies a connection still owes, oldest first.
    struct Connection {
        QPointer<QTcpSocket> socket;
        std::deque<std::shared_ptr<PendingReply>> owed;
    };

    Connection& connectionOf(QTcpSocket* socket);
    void complete(QTcpSocket* socket, const std::weak_ptr<PendingReply>& pending,
                  const Reply& reply);
    // Writes the replies at the front of the connection's queue that are ready and not held.
    void flush(Connection& connection);

    const Router& m_router;
    HoldRule m_holdRule;
    std::unordered_map<QTcpSocket*, Connection> m_connections;
    std::vector<std::weak_ptr<PendingReply>> m_held;
};

} // namespace velora::dev
