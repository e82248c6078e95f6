#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <chrono>
#include <functional>
#include <utility>

class QTcpSocket;

namespace velora {

// One request as the server received it.
struct RecordedRequest {
    QByteArray method;                                // "GET", "POST", ...
    QString path;                                     // the target without the query, as sent
    QByteArray query;                                 // after "?", empty without one
    QList<std::pair<QByteArray, QByteArray>> headers; // in arrival order, names as sent
    QByteArray body;                                  // de-chunked when sent chunked

    // The first header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;

    // Reads one complete request from the front of `buffer` into `out`: the bytes it took,
    // 0 while the request is still incomplete, -1 when the bytes are no HTTP request.
    static qsizetype parse(const QByteArray& buffer, RecordedRequest& out);
};

// What the server answers to one request.
struct TestHttpReply {
    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers; // Content-Length is added by the server

    // Wait this long before answering anything.
    std::chrono::milliseconds delay{0};
    // Never answer; the connection stays open until the client gives up.
    bool hold = false;
    // Send the status line and headers, then the body in `bodyPieces` parts spaced by
    // `pieceInterval` (a slow but steadily progressing reply).
    int bodyPieces = 1;
    std::chrono::milliseconds pieceInterval{0};

    // A JSON body with "Content-Type: application/json".
    static TestHttpReply json(int status, const QJsonValue& body);
    // Any body with the given content type.
    static TestHttpReply raw(int status, QByteArray body,
                             QByteArray contentType = "application/octet-stream");
    // A reply that never comes.
    static TestHttpReply never();
    // `reply`, answered after `delay`.
    static TestHttpReply after(std::chrono::milliseconds delay, TestHttpReply reply);
};

// A scripted HTTP/1.1 server on 127.0.0.1 with a free port, for tests of HTTP clients.
//
//   TestHttpServer server;
//   QVERIFY(server.listen());
//   server.on("GET", "/books", TestHttpReply::json(200, QJsonObject{{"data", QJsonArray{}}}));
//   server.on("POST", "/login", [](const RecordedRequest& r) { return ...; });
//   ... point the client at server.baseUrl() ...
//   QCOMPARE(server.requests().size(), 1);
//   QCOMPARE(server.requests().first().header("x-api-key"), "key");
//
// Handlers are matched on the exact method and path (query ignored); anything else goes to
// the fallback, which answers 404 with a JSON "message" unless set. Every request is recorded
// before its handler runs. Connections are kept alive, so one connection may carry several
// requests in turn.
class TestHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<TestHttpReply(const RecordedRequest&)>;

    explicit TestHttpServer(QObject* parent = nullptr);
    ~TestHttpServer() override;

    bool listen();
    quint16 port() const;
    // "http://127.0.0.1:<port>", without a trailing slash.
    QString baseUrl() const;

    void on(const QByteArray& method, const QString& path, Handler handler);
    void on(const QByteArray& method, const QString& path, TestHttpReply reply);
    void setFallback(Handler handler);

    const QList<RecordedRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // Closes every open connection (held replies included).
    void dropConnections();

Q_SIGNALS:
    void requestReceived(const velora::RecordedRequest& request);

private:
    struct Connection;
    void accept();
    void read(Connection* connection);
    void respond(QPointer<QTcpSocket> socket, const TestHttpReply& reply);
    TestHttpReply dispatch(const RecordedRequest& request) const;

    QTcpServer m_server;
    QHash<QString, Handler> m_handlers; // key: "METHOD path"
    Handler m_fallback;
    QList<RecordedRequest> m_requests;
    QList<Connection*> m_connections;
};

// A loopback port that takes no connections in time: a listening socket with a backlog of
// zero whose queue is filled at once and never accepted, so the kernel drops every later
// connection attempt and a client's connect stays pending until its own time limit.
class UnresponsiveListener {
public:
    UnresponsiveListener() = default;
    ~UnresponsiveListener();
    UnresponsiveListener(const UnresponsiveListener&) = delete;
    UnresponsiveListener& operator=(const UnresponsiveListener&) = delete;

    bool open();
    quint16 port() const { return m_port; }
    QString baseUrl() const;

private:
    qintptr m_listener = -1; // a descriptor, or a SOCKET on Windows
    QList<qintptr> m_fillers;
    quint16 m_port = 0;
};

} // namespace velora
