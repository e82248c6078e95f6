/*
 * Watches one reply with two single-shot timers. The connect timer starts at construction and
 * stops at the first sign that the request went out. The receive timer restarts on each sign of
 * progress. When either timer fires, expire() records its kind once and aborts the reply, and
 * finishing stops both timers. The reply is held through a QPointer, so after the reply is deleted
 * the later steps do nothing.
 */
#include "core/network/reply_timeout_guard.h"

#include <QNetworkReply>

namespace velora {

ReplyTimeoutGuard::ReplyTimeoutGuard(QNetworkReply* reply, std::chrono::milliseconds connectLimit,
                                     std::chrono::milliseconds receiveLimit)
    : m_reply(reply)
    , m_receiveLimit(receiveLimit) {
    m_connectTimer.setSingleShot(true);
    m_receiveTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this,
            [this] { expire(TransportFailureKind::ConnectionTimeout); });
    connect(&m_receiveTimer, &QTimer::timeout, this,
            [this] { expire(TransportFailureKind::ReceiveTimeout); });

    // Sending has no limit: once bytes go out the connection stands, and upload progress
    // keeps a running receive limit from expiring while the body is still being sent.
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        // A zero report before any bytes leave is ignored. Upload progress only extends a receive
        // limit that is already running and never starts one.
        if (sent > 0) {
            markConnected();
            if (m_receiveTimer.isActive()) {
                restartReceive();
            }
        }
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        markConnected();
        restartReceive();
    });
#if QT_CONFIG(ssl)
    connect(reply, &QNetworkReply::encrypted, this, [this] {
        markConnected();
        restartReceive();
    });
#endif
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        markConnected();
        restartReceive();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        markConnected();
        restartReceive();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64) {
        markConnected();
        restartReceive();
    });
    connect(reply, &QNetworkReply::finished, this, [this] {
        m_connectTimer.stop();
        m_receiveTimer.stop();
    });

    // A reply that has already finished gets no connect timer.
    if (connectLimit.count() > 0 && !reply->isFinished()) {
        m_connectTimer.start(connectLimit);
    }
}

void ReplyTimeoutGuard::markConnected() {
    m_connected = true;
    m_connectTimer.stop();
}

void ReplyTimeoutGuard::restartReceive() {
    if (m_receiveLimit.count() > 0 && m_reply && !m_reply->isFinished()) {
        m_receiveTimer.start(m_receiveLimit);
    }
}

void ReplyTimeoutGuard::expire(TransportFailureKind kind) {
    // The first expiry wins: a second timer, or one firing after the reply finished or was
    // deleted, leaves the recorded kind unchanged.
    if (m_expired || !m_reply || m_reply->isFinished()) {
        return;
    }
    m_expired = kind;
    m_connectTimer.stop();
    m_receiveTimer.stop();
    m_reply->abort();
}

} // namespace velora
