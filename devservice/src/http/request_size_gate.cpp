#include "http/request_size_gate.h"

#include "core/service_config.h"
#include "core/service_log.h"
#include "http/reply.h"

#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace velora::dev {

namespace {

// A head longer than this is left to the front's own parser.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
// After a refusal the rest of the body is read and dropped for a while, so that closing does
// not reset the connection before the client has read the refusal.
constexpr qint64 kMaxDrainedBytes = 16 * 1024 * 1024;
constexpr int kDrainMs = 5000;

// The largest Content-Length of a request head; none when absent or not a number.
std::optional<qint64> contentLengthOf(const QByteArray& head) {
    std::optional<qint64> length;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length") {
            continue;
        }
        bool ok = false;
        const qint64 value = line.mid(colon + 1).trimmed().toLongLong(&ok);
        if (!ok || value < 0) {
            return std::nullopt;
        }
        length = std::max(length.value_or(0), value);
    }
    return length;
}

QByteArray refusal() {
    const Reply reply = Reply::failure(413, QStringLiteral("Isi permintaan terlalu besar."));
    return QByteArrayLiteral("HTTP/1.1 413 Payload Too Large\r\nContent-Type: ") +
           reply.contentType() + QByteArrayLiteral("\r\nContent-Length: ") +
           QByteArray::number(reply.body().size()) +
           QByteArrayLiteral("\r\nConnection: close\r\n\r\n") + reply.body();
}

// Watches the heads of one connection's requests. It sees each piece of data before the front
// reads it: its slot is connected first.
class HeadWatch : public QObject {
public:
    HeadWatch(QTcpSocket* socket, const ServiceConfig& config)
        : QObject(socket)
        , m_socket(socket)
        , m_config(config) {
        connect(socket, &QTcpSocket::readyRead, this, &HeadWatch::inspect);
    }

private:
    void inspect() {
        // The front reads a request inside a transaction that it commits once the request is
        // whole; without one, this data begins a new request.
        if (!m_socket->isTransactionStarted()) {
            m_head.clear();
            m_decided = false;
        }
        if (m_decided) {
            return;
        }
        const QByteArray piece = m_socket->peek(kMaxHeadBytes - m_head.size());
        m_head += piece;
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0) {
            m_decided = m_head.size() >= kMaxHeadBytes;
            return;
        }
        m_decided = true;
        const std::optional<qint64> length = contentLengthOf(m_head.left(end));
        if (length && *length > m_config.maxBodyBytes) {
            // What is left of the request from where the front stopped reading.
            const qint64 readByFront = m_head.size() - piece.size();
            refuse(end + 4 + *length - readByFront);
        }
    }

    void refuse(qint64 unreadBytes) {
        const QList<QByteArray> requestLine = m_head.left(m_head.indexOf("\r\n")).split(' ');
        qCInfo(lcService).noquote() << QString::fromLatin1(requestLine.value(0))
                                    << QString::fromLatin1(requestLine.value(1)) << "-> 413";
        // The front gets no more of this connection.
        disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
        if (m_socket->isTransactionStarted()) {
            m_socket->commitTransaction();
        }
        m_socket->write(refusal());
        m_toDrain = std::min(unreadBytes, kMaxDrainedBytes);
        connect(m_socket, &QTcpSocket::readyRead, this, &HeadWatch::drain);
        QTimer::singleShot(kDrainMs, this, [this] { m_socket->disconnectFromHost(); });
        drain();
    }

    void drain() {
        m_drained += m_socket->skip(m_socket->bytesAvailable());
        if (m_drained >= m_toDrain) {
            m_socket->disconnectFromHost();
        }
    }

    QTcpSocket* m_socket;
    const ServiceConfig& m_config;
    QByteArray m_head;
    bool m_decided = false;
    qint64 m_toDrain = 0;
    qint64 m_drained = 0;
};

} // namespace

RequestSizeGate::RequestSizeGate(const ServiceConfig& config, QObject* parent)
    : QTcpServer(parent)
    , m_config(config) {}

void RequestSizeGate::incomingConnection(qintptr socketDescriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    new HeadWatch(socket, m_config);
    addPendingConnection(socket);
}

} // namespace velora::dev
