/*
 * Implements a scripted loopback HTTP/1.1 server for client tests, plus a port that never answers
 * connections. Bytes collect in a buffer for each connection. parseRequest cuts complete requests
 * off the front of that buffer, and each request is recorded and signalled. dispatch then picks
 * the exact "METHOD path" handler, the fallback, or a 404 JSON reply. respond writes the status
 * line, the headers, a Content-Length, and the body, either whole or in timed pieces. Delayed
 * writes hold only a QPointer to the socket, so they skip sockets that are gone.
 * UnresponsiveListener uses raw sockets: a zero-backlog listener whose queue is filled by
 * unaccepted non-blocking connects.
 */
#include "support/test_http_server.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace velora {

namespace {

// Only these codes get their standard phrase; any other is sent with the word "Status", e.g.
// "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 422:
        return "Unprocessable Entity";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// QJsonDocument only holds an object or an array, so scalars need the array detour below.
QByteArray encodeJson(const QJsonValue& value) {
    if (value.isObject()) {
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }
    if (value.isArray()) {
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    }
    // A bare scalar: encode it inside an array and strip the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Drops the outer brackets: the string a is encoded as ["a"] and leaves "a" with its quotes,
    // and 42 gives [42] then 42.
    return wrapped.mid(1, wrapped.size() - 2);
}

// Parses one complete request from the front of `buffer`; returns how many bytes it took,
// 0 while the request is incomplete, -1 when the bytes are no HTTP request.
qsizetype parseRequest(const QByteArray& buffer, RecordedRequest& out) {
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return 0;
    }
    // Splitting on '\n' leaves a '\r' at the end of each line, which the trimmed() calls remove.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // Method, target and version are all required; fewer space-separated parts mean the bytes are
    // no request.
    if (requestLine.size() < 3) {
        return -1;
    }
    // Resets `out` so that headers and the chunked body, which grows with +=, start empty.
    out = {};
    out.method = requestLine.at(0);
    const QByteArray target = requestLine.at(1);
    // "/books?page=2" gives path "/books" and query "page=2"; a target without '?' keeps an empty
    // query.
    const qsizetype question = target.indexOf('?');
    out.path = QString::fromLatin1(question < 0 ? target : target.left(question));
    out.query = question < 0 ? QByteArray() : target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // colon > 0 skips lines without a header name, whether they have no colon or start with
        // one.
        if (colon > 0) {
            out.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
    }

    // The body starts after the four bytes of the blank line.
    qsizetype position = headerEnd + 4;
    if (out.header("Transfer-Encoding").toLower().contains("chunked")) {
        while (true) {
            const qsizetype lineEnd = buffer.indexOf("\r\n", position);
            if (lineEnd < 0) {
                return 0;
            }
            bool ok = false;
            // The size line is hex, and any extension after ';' is ignored: "1a;x=y" reads as 26
            // bytes.
            const qsizetype size = buffer.mid(position, lineEnd - position)
                                       .split(';')
                                       .first()
                                       .trimmed()
                                       .toLongLong(&ok, 16);
            if (!ok) {
                return -1;
            }
            position = lineEnd + 2;
            if (size == 0) {
                const qsizetype trailerEnd = buffer.indexOf("\r\n", position);
                // Only the next CRLF is looked for, so the request ends after the empty trailer
                // line.
                return trailerEnd < 0 ? 0 : trailerEnd + 2;
            }
            // A chunk is taken only once its data and the CRLF after it have both arrived.
            if (buffer.size() < position + size + 2) {
                return 0;
            }
            out.body += buffer.mid(position, size);
            position += size + 2;
        }
    }
    // Without a Content-Length header the length is 0 and the body empty; with headerEnd 40 and
    // length 10, 54 bytes are needed and 54 are returned.
    const qsizetype length = out.header("Content-Length").toLongLong();
    if (buffer.size() < position + length) {
        return 0;
    }
    out.body = buffer.mid(position, length);
    return position + length;
}

} // namespace

qsizetype RecordedRequest::parse(const QByteArray& buffer, RecordedRequest& out) {
    return parseRequest(buffer, out);
}

// Returns the first match in arrival order; repeated headers after it are not seen here.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

TestHttpReply TestHttpReply::json(int status, const QJsonValue& body) {
    return raw(status, encodeJson(body), "application/json");
}

TestHttpReply TestHttpReply::raw(int status, QByteArray body, QByteArray contentType) {
    TestHttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    // Content-Type comes first; callers may append further headers to the returned reply.
    reply.headers.append({"Content-Type", std::move(contentType)});
    return reply;
}

// read() sends nothing for a held reply, and the connection stays open until it is dropped.
TestHttpReply TestHttpReply::never() {
    TestHttpReply reply;
    reply.hold = true;
    return reply;
}

TestHttpReply TestHttpReply::after(std::chrono::milliseconds delay, TestHttpReply reply) {
    reply.delay = delay;
    return reply;
}

struct TestHttpServer::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
};

TestHttpServer::TestHttpServer(QObject* parent)
    : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::accept);
}

TestHttpServer::~TestHttpServer() {
    dropConnections();
}

bool TestHttpServer::listen() {
    // Port 0 lets the system choose a free port; port() reads it back.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 TestHttpServer::port() const {
    return m_server.serverPort();
}

QString TestHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void TestHttpServer::on(const QByteArray& method, const QString& path, Handler handler) {
    // Uses the same key format as dispatch; a second registration for the same method and path
    // replaces the first.
    m_handlers.insert(QString::fromLatin1(method) + QLatin1Char(' ') + path, std::move(handler));
}

void TestHttpServer::on(const QByteArray& method, const QString& path, TestHttpReply reply) {
    // The reply is captured by value, so every matching request gets the same copy.
    on(method, path, [reply](const RecordedRequest&) { return reply; });
}

void TestHttpServer::setFallback(Handler handler) {
    m_fallback = std::move(handler);
}

void TestHttpServer::dropConnections() {
    // The list is emptied first and the socket's signals to this object are cut, so the
    // disconnected handler cannot delete a connection a second time during abort().
    const QList<Connection*> connections = std::exchange(m_connections, {});
    for (Connection* connection : connections) {
        if (connection->socket) {
            connection->socket->disconnect(this);
            connection->socket->abort();
            connection->socket->deleteLater();
        }
        delete connection;
    }
}

void TestHttpServer::accept() {
    // Loops because one newConnection signal may stand for several pending sockets.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto* connection = new Connection{socket, {}};
        m_connections.append(connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { read(connection); });
        connect(socket, &QTcpSocket::disconnected, this, [this, connection] {
            // removeOne succeeds only while the list still owns the connection, so a connection is
            // never freed twice.
            if (m_connections.removeOne(connection)) {
                if (connection->socket) {
                    // deleteLater, because this code runs inside the socket's own signal.
                    connection->socket->deleteLater();
                }
                delete connection;
            }
        });
    }
}

void TestHttpServer::read(Connection* connection) {
    if (!connection->socket) {
        return;
    }
    // TCP may split or merge requests, so bytes accumulate here and the loop serves every complete
    // request already buffered.
    connection->buffer += connection->socket->readAll();
    while (!connection->buffer.isEmpty()) {
        RecordedRequest request;
        const qsizetype used = parseRequest(connection->buffer, request);
        if (used == 0) {
            return;
        }
        if (used < 0) {
            connection->socket->abort();
            return;
        }
        connection->buffer.remove(0, used);
        // The request is recorded and signalled before its handler runs, so held requests are
        // counted too.
        m_requests.append(request);
        Q_EMIT requestReceived(request);
        const TestHttpReply reply = dispatch(request);
        if (reply.hold) {
            // A held request is never answered, but later requests on the same connection are
            // still parsed and served.
            continue;
        }
        // A delayed answer checks this pointer, which becomes null if the socket has been deleted
        // in the meantime.
        QPointer<QTcpSocket> socket = connection->socket;
        if (reply.delay.count() > 0) {
            QTimer::singleShot(reply.delay, this,
                               [this, socket, reply] { respond(socket, reply); });
        } else {
            respond(socket, reply);
        }
    }
}

TestHttpReply TestHttpServer::dispatch(const RecordedRequest& request) const {
    const auto handler =
        m_handlers.constFind(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
    if (handler != m_handlers.constEnd()) {
        return (*handler)(request);
    }
    if (m_fallback) {
        return m_fallback(request);
    }
    return TestHttpReply::json(404, QJsonObject{{"message", "no handler"}});
}

void TestHttpServer::respond(QPointer<QTcpSocket> socket, const TestHttpReply& reply) {
    if (!socket) {
        return;
    }
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) {
        head += name + ": " + value + "\r\n";
    }
    // The length always covers the whole body, even when it is sent in pieces, so the client waits
    // for every piece.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    socket->write(head);

    // A bodyPieces value of 0 or less counts as 1.
    const int pieces = std::max(1, reply.bodyPieces);
    if (pieces == 1 || reply.body.isEmpty()) {
        socket->write(reply.body);
        return;
    }
    // Ceiling division: 10 bytes in 3 pieces gives size 4 and pieces of 4, 4 and 2. With 3 bytes
    // in 5 pieces the last two are empty.
    const qsizetype pieceSize = (reply.body.size() + pieces - 1) / pieces;
    for (int i = 0; i < pieces; ++i) {
        const QByteArray piece = reply.body.mid(i * pieceSize, pieceSize);
        // Piece i is sent after (i + 1) intervals, so even the first piece is late; the socket is
        // checked when each timer fires.
        QTimer::singleShot(reply.pieceInterval * (i + 1), this, [socket, piece] {
            if (socket) {
                socket->write(piece);
            }
        });
    }
}

namespace {

#if defined(_WIN32)
using NativeSocket = SOCKET;
using AddressLength = int;
void closeSocket(qintptr socket) {
    ::closesocket(static_cast<SOCKET>(socket));
}
void makeNonBlocking(qintptr socket) {
    u_long on = 1;
    ::ioctlsocket(static_cast<SOCKET>(socket), FIONBIO, &on);
}
int pollOne(pollfd* entry, int timeoutMs) {
    return ::WSAPoll(entry, 1, timeoutMs);
}
#else
using NativeSocket = int;
using AddressLength = socklen_t;
void closeSocket(qintptr socket) {
    ::close(static_cast<int>(socket));
}
// Keeps the descriptor's existing flags and only adds O_NONBLOCK.
void makeNonBlocking(qintptr socket) {
    const int fd = static_cast<int>(socket);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}
int pollOne(pollfd* entry, int timeoutMs) {
    return ::poll(entry, 1, timeoutMs);
}
#endif

qintptr openStreamSocket() {
    const NativeSocket socket = ::socket(AF_INET, SOCK_STREAM, 0);
#if defined(_WIN32)
    // Both platforms report failure as -1 to the callers.
    return socket == INVALID_SOCKET ? -1 : static_cast<qintptr>(socket);
#else
    return socket;
#endif
}

} // namespace

// The unaccepted client sockets are closed before the listener itself.
UnresponsiveListener::~UnresponsiveListener() {
    for (qintptr filler : m_fillers) {
        closeSocket(filler);
    }
    if (m_listener >= 0) {
        closeSocket(m_listener);
    }
}

bool UnresponsiveListener::open() {
#if defined(_WIN32)
    // Winsock counts its users; this one stays until the process ends.
    static const bool winsockStarted = [] {
        WSADATA winsock;
        return ::WSAStartup(MAKEWORD(2, 2), &winsock) == 0;
    }();
    // The static start-up result is computed once, so after a failed start every later open()
    // fails too.
    if (!winsockStarted) {
        return false;
    }
#endif
    m_listener = openStreamSocket();
    if (m_listener < 0) {
        return false;
    }
    const auto listener = static_cast<NativeSocket>(m_listener);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose one; getsockname below reads it back into `address`.
    address.sin_port = 0;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 0) != 0) {
        return false;
    }
    AddressLength length = sizeof address;
    if (::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return false;
    }
    m_port = ntohs(address.sin_port);

    // Linux keeps backlog + 1 finished handshakes; fill that and one more, then wait until
    // the first has connected so the queue is known to be full.
    for (int i = 0; i < 2; ++i) {
        const qintptr filler = openStreamSocket();
        if (filler < 0) {
            return false;
        }
        // Non-blocking, so connect returns at once instead of blocking on a handshake the full
        // queue may never finish.
        makeNonBlocking(filler);
        ::connect(static_cast<NativeSocket>(filler), reinterpret_cast<sockaddr*>(&address),
                  sizeof address);
        m_fillers.append(filler);
    }
    // POLLOUT on the first socket reports that its connect has finished; anything other than one
    // ready entry within 2 s fails.
    pollfd first{static_cast<NativeSocket>(m_fillers.first()), POLLOUT, 0};
    if (pollOne(&first, 2000) != 1) {
        return false;
    }
    int error = 0;
    AddressLength errorLength = sizeof error;
    ::getsockopt(static_cast<NativeSocket>(m_fillers.first()), SOL_SOCKET, SO_ERROR,
                 reinterpret_cast<char*>(&error), &errorLength);
    // SO_ERROR of 0 means the first connect succeeded and now sits in the unaccepted queue.
    return error == 0;
}

QString UnresponsiveListener::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

} // namespace velora
