#pragma once

#include "core/network/transport_failure.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <optional>

class QNetworkReply;

namespace velora {

// The two time limits of one reply. The connect limit runs from dispatch until the request
// has gone out; the receive limit then runs from the request being sent and restarts on every
// sign of the reply (headers, data). Whichever expires records its kind and aborts the reply.
// A single transfer timeout could not tell the two apart. A limit of zero or less is none.
class ReplyTimeoutGuard : public QObject {
    Q_OBJECT
public:
    ReplyTimeoutGuard(QNetworkReply* reply, std::chrono::milliseconds connectLimit,
                      std::chrono::milliseconds receiveLimit);

    // The kind of the limit that aborted the reply, if one did.
    std::optional<TransportFailureKind> expired() const { return m_expired; }
    // Whether the request went out (so a failure afterwards happened while receiving).
    bool requestWentOut() const { return m_connected; }

private:
    void markConnected();
    void restartReceive();
    void expire(TransportFailureKind kind);

    QPointer<QNetworkReply> m_reply;
    QTimer m_connectTimer;
    QTimer m_receiveTimer;
    std::chrono::milliseconds m_receiveLimit;
    bool m_connected = false;
    std::optional<TransportFailureKind> m_expired;
};

} // namespace velora
