/*
 * Tests the ApiClient against a local HTTP server that records every request it receives. Each
 * test slot sends calls through the client, then checks what the server recorded and how the
 * returned task ended, as seen through a TaskProbe. init gives every slot a fresh server and a
 * client rooted at the server's "/api/" path. cleanup tears down the navigator key, the scope, the
 * client and the server in that order. Slots that need a navigator call openScreen first. Slots
 * that need control over when replies arrive, or whether they arrive at all, put a FaultProxy
 * between the client and the server.
 */
#include "core/config/app_config.h"
#include "core/network/api_client.h"
#include "core/network/reply_decoder.h"
#include "core/network/reply_waits.h"
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "core/ui/snack_bar_host.h"
#include "presentation/widgets/dialog_action_button.h"
#include "presentation/widgets/network_error_dialog.h"
#include "presentation/widgets/network_error_dialog_prompts.h"
#include "support/fault_proxy.h"
#include "support/task_probe.h"
#include "support/test_http_server.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <qcorotimer.h>

using namespace velora;
using namespace std::chrono_literals;

namespace {

// The client sends this as its key, and tests compare the recorded x-api-key header against it
// byte for byte.
const QByteArray kApiKey = "test-api-key";

// Both limits default to 15 s. Timeout tests shorten one limit to 300 ms and keep the other at 5
// s, so only the limit under test can fire inside the probe's wait.
std::unique_ptr<ApiClient> clientFor(const QString& baseUrl,
                                     std::chrono::milliseconds connectLimit = 15000ms,
                                     std::chrono::milliseconds receiveLimit = 15000ms) {
    return std::make_unique<ApiClient>(
        ApiClientOptions{baseUrl, QString::fromLatin1(kApiKey), connectLimit, receiveLimit});
}

// The (name, value) fields of a multipart/form-data body, in the order they were sent.
QList<std::pair<QString, QString>> formFields(const RecordedRequest& request) {
    const QByteArray type = request.header("Content-Type");
    // "boundary=" is nine characters long, so adding 9 lands on the first byte of the boundary
    // value that follows it.
    QByteArray boundary = type.mid(type.indexOf("boundary=") + 9);
    // A quoted boundary is cut down to what lies between the quotes. For example, "abc" in quotes
    // has its closing quote at index 4, so mid(1, 3) yields abc.
    if (boundary.startsWith('"')) {
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    }
    // Inside the body, each delimiter is the boundary with two dashes in front.
    boundary.prepend("--");
    QList<std::pair<QString, QString>> fields;
    QByteArray rest = request.body;
    // The loop walks from one delimiter to the next. The closing delimiter, which ends in two more
    // dashes, still matches indexOf and so ends the last part. The loop stops when no further
    // delimiter follows.
    qsizetype at = rest.indexOf(boundary);
    while (at >= 0) {
        const qsizetype next = rest.indexOf(boundary, at + boundary.size());
        if (next < 0) {
            break;
        }
        // The part runs from the end of this delimiter to the start of the next one. It therefore
        // starts with the CRLF after the delimiter, followed by the part's headers.
        const QByteArray part = rest.mid(at + boundary.size(), next - at - boundary.size());
        // A blank line, CRLF CRLF, separates the part's headers from its value.
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(headEnd);
        // Adding 6 skips the six characters name=" and lands on the field name. The name ends at
        // the next double quote.
        const qsizetype nameAt = head.indexOf("name=\"") + 6;
        const QString name =
            QString::fromUtf8(head.mid(nameAt, head.indexOf('"', nameAt) - nameAt));
        // Adding 4 skips the blank-line CRLF CRLF, so the value starts at its first byte. An empty
        // field leaves only the trailing CRLF, and the chop below reduces that to an empty value.
        QByteArray value = part.mid(headEnd + 4);
        value.chop(2); // the CRLF before the next boundary
        fields.append({name, QString::fromUtf8(value)});
        // The next delimiter becomes the start of the following part.
        at = next;
    }
    return fields;
}

// The network error dialog on top of the navigator, or null.
NetworkErrorDialog* topNetworkDialog(Navigator& navigator) {
    // Only a top entry of dialog kind can be the error dialog. qobject_cast still yields null when
    // that dialog is some other widget.
    if (navigator.topKind() != RouteKind::Dialog) {
        return nullptr;
    }
    return qobject_cast<NetworkErrorDialog*>(navigator.entryWidgets().last());
}

// Counts error dialogs across the whole navigator stack, not just on top. This lets tests prove
// that no second dialog was stacked.
int networkDialogCount(Navigator& navigator) {
    int count = 0;
    for (QWidget* widget : navigator.entryWidgets()) {
        count += qobject_cast<NetworkErrorDialog*>(widget) != nullptr ? 1 : 0;
    }
    return count;
}

// findChildren searches recursively, so labels nested in the dialog's layout are found too. Tests
// can check the wording without depending on the layout.
QStringList labelTexts(const QWidget* widget) {
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

// A reply body whose text is above the size that is decoded on a worker.
QJsonObject largeReplyBody() {
    // The callers check that the compact text is above ReplyDecoder::kOffThreadThreshold before
    // relying on this body, rather than assuming its size.
    QJsonArray records;
    for (int i = 0; i < 20000; ++i) {
        records.append(
            QJsonObject{{"id", QString::number(i)}, {"title", "Buku nomor " + QString::number(i)}});
    }
    return QJsonObject{{"data", records}};
}

// Uses the compact form, so the size compared with the threshold is the size the server actually
// sends.
QByteArray compactText(const QJsonObject& body) {
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Keeps the shared worker pool busy, so that a decode handed to it waits until release().
class HeldWorkers {
public:
    // Starts one blocking task per pool thread, each waiting on the semaphore. Any task queued
    // afterwards, such as a large decode, stays in the queue until release() gives out the
    // permits.
    HeldWorkers()
        : m_threads(QThreadPool::globalInstance()->maxThreadCount()) {
        for (int i = 0; i < m_threads; ++i) {
            QThreadPool::globalInstance()->start([this] { m_release.acquire(); });
        }
    }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;
    // The destructor releases first, because waitForDone would otherwise wait forever on tasks
    // blocked on the semaphore. Waiting then ensures that no task still uses this object's
    // semaphore after it is destroyed.
    ~HeldWorkers() {
        release();
        QThreadPool::globalInstance()->waitForDone();
    }
    // Releases exactly one permit per blocked task. The flag makes a second call, including the
    // one in the destructor, do nothing.
    void release() {
        if (!m_released) {
            m_released = true;
            m_release.release(m_threads);
        }
    }

private:
    // Captured when the object is built, so the number of permits released matches the number of
    // tasks started.
    int m_threads;
    QSemaphore m_release;
    // Set by the first release, so the permits are handed out only once.
    bool m_released = false;
};

// qFatal stops the whole run. A probe that succeeded, or failed with some other exception type,
// therefore ends the tests here instead of dereferencing an empty optional.
TransportFailure failureOf(const TaskProbe<ApiReply>& probe) {
    const std::optional<TransportFailure> failure = probe.failure<TransportFailure>();
    if (!failure) {
        qFatal("the request did not fail with a transport failure");
    }
    return *failure;
}

} // namespace

// QtTest runs each private slot as a test function, with init before it and cleanup after it. A
// slot ending in _data supplies rows, and its namesake runs once per row.
class ApiClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void sendsDefaultHeadersOnEveryRequest_data();
    void sendsDefaultHeadersOnEveryRequest();
    void jsonTextKeepsKeyOrder();
    void bearerTokenFollowsSetAndClear();
    void extraHeadersJoinTheDefaults();
    void multipartKeepsFieldOrder();
    void acceptsOnly2xx_data();
    void acceptsOnly2xx();
    void badResponseCarriesBodyButMessageLeavesItOut();
    void bodiesThatAreNoObjects_data();
    void bodiesThatAreNoObjects();
    void receiveTimeoutWhenReplyNeverComes();
    void connectTimeoutWhenConnectionNeverOpens();
    void receiveLimitRestartsWhileReplyProgresses();
    void receiveTimeoutWhenReplyStallsMidway();
    void refusedConnectionIsConnectionError();
    void invalidBaseAddressFailsWithoutRequest();
    void largeReplyIsDecodedOffTheUiThread();
    void decodeUnderWayEndsWithTheClient_data();
    void decodeUnderWayEndsWithTheClient();
    void sharedClientIsBuiltFromConfiguration();

    void concurrentUnauthorizedSignsOutOnce();
    void lateUnauthorizedOfEndedSessionOnlyFails();
    void unauthorizedOfAnEarlierSessionOnlyFails_data();
    void unauthorizedOfAnEarlierSessionOnlyFails();
    void unauthorizedWithoutSessionOnlyFails();
    void unauthorizedWithoutNavigatorOnlyFails();
    void timeoutWithoutDialogMakerFailsAtOnce();
    void timeoutRetriedFromTheDialog_data();
    void timeoutRetriedFromTheDialog();
    void secondTimeoutWhileDialogIsUpFailsAtOnce();
    void timeoutWithoutNavigatorFailsAtOnce();
    void escapeClosesTimeoutDialogWithoutRetry();
    void droppedPostGoesOutOnce_data();
    void droppedPostGoesOutOnce();
    void unsafeRequestTimeoutIsNeverSentAgain_data();
    void unsafeRequestTimeoutIsNeverSentAgain();
    void identicalReadsInFlightShareOneRequest_data();
    void identicalReadsInFlightShareOneRequest();
    void readsThatDifferAreNotJoined();
    void requestsUnderWayEndWithTheClient_data();
    void requestsUnderWayEndWithTheClient();
    void endedRequestsLeaveTheClientWorking();

private:
    // A window with a navigator and one page, reachable through the global key.
    void openScreen();

    // A fresh server per test. Its fallback answers any request that has no route of its own.
    std::unique_ptr<TestHttpServer> m_server;
    // Tests replace this client when they need other limits, another base address or a proxy in
    // between.
    std::unique_ptr<ApiClient> m_client;
    // Stays null unless openScreen runs. Tests without it rely on there being no navigator for the
    // client to reach.
    std::unique_ptr<AppScope> m_scope;
};

// The QLabel root route makes the navigator depth 1 before any dialog opens, so tests compare
// depth with 1 to show that no dialog stayed open. The navigator must exist before it is attached
// to the global key. Installing the prompts lets timeouts open a NetworkErrorDialog.
void ApiClientTest::openScreen() {
    m_scope = std::make_unique<AppScope>(std::make_unique<StateHost>());
    m_scope->resize(420, 800);
    m_scope->navigator().push(new QLabel("home"), RouteSettings{"/main", {}});
    navigatorKey().attach(&m_scope->navigator());
    NetworkErrorDialogPrompts::install();
    m_scope->show();
}

// The fallback answers 200 with a data object and a message, so a test only routes the paths whose
// answer matters to it. Tests show that both "x" and "/x" land under /api/.
void ApiClientTest::init() {
    m_server = std::make_unique<TestHttpServer>();
    QVERIFY(m_server->listen());
    m_server->setFallback([](const RecordedRequest&) {
        return TestHttpReply::json(200, QJsonObject{{"data", QJsonObject{}}, {"message", "ok"}});
    });
    m_client = clientFor(m_server->baseUrl() + "/api/");
}

// The global key is detached before the scope that owns the navigator is destroyed, so the key
// never points at a deleted navigator.
void ApiClientTest::cleanup() {
    navigatorKey().attach(nullptr);
    m_scope.reset();
    m_client.reset();
    m_server.reset();
}

// A body of Undefined means the request has no body, and then the server must receive an empty
// body. The expected JSON texts are compact, with no spaces.
void ApiClientTest::sendsDefaultHeadersOnEveryRequest_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<QByteArray>("sentBody");
    const QJsonValue none(QJsonValue::Undefined);
    const QJsonObject login{{"email", "a@b.c"}, {"password", "secret"}};
    QTest::newRow("GET") << QByteArray("GET") << none << QByteArray();
    QTest::newRow("DELETE") << QByteArray("DELETE") << none << QByteArray();
    QTest::newRow("POST without body") << QByteArray("POST") << none << QByteArray();
    QTest::newRow("PUT without body") << QByteArray("PUT") << none << QByteArray();
    QTest::newRow("POST with JSON") << QByteArray("POST") << QJsonValue(login)
                                    << QByteArray(R"({"email":"a@b.c","password":"secret"})");
    QTest::newRow("PUT with JSON")
        << QByteArray("PUT") << QJsonValue(QJsonArray{1, "x"}) << QByteArray(R"([1,"x"])");
}

// Every row, including GET and DELETE and the rows without a body, must carry the JSON content
// type and the API key. No token was set, so no Authorization header may appear.
void ApiClientTest::sendsDefaultHeadersOnEveryRequest() {
    QFETCH(QByteArray, method);
    QFETCH(QJsonValue, body);
    QFETCH(QByteArray, sentBody);
    TaskProbe probe(m_client->send(ApiRequest{method, "/auth/logout", body, {}}));
    QVERIFY(probe.waitDone());
    QVERIFY(probe.succeeded());
    QCOMPARE(probe.value().statusCode, 200);

    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest& request = m_server->requests().first();
    QCOMPARE(request.method, method);
    // The path's leading slash is joined after "/api/" without doubling the slash.
    QCOMPARE(request.path, "/api/auth/logout");
    QCOMPARE(request.header("x-api-key"), kApiKey);
    QCOMPARE(request.header("Content-Type"), "application/json");
    QVERIFY(!request.hasHeader("Authorization"));
    QCOMPARE(request.body, sentBody);
}

// A QJsonObject keeps its keys sorted, so it would put device_name first. JsonText sends the given
// bytes unchanged, so the order email, password, device_name survives for both POST and PUT.
void ApiClientTest::jsonTextKeepsKeyOrder() {
    const QByteArray ordered = R"({"email":"a@b.c","password":"pw","device_name":"PC"})";
    TaskProbe post(m_client->post("/auth/login/email", JsonText(ordered)));
    QVERIFY(post.waitDone());
    TaskProbe put(m_client->put("/x", JsonText(ordered)));
    QVERIFY(put.waitDone());
    QVERIFY(post.succeeded() && put.succeeded());
    for (const RecordedRequest& request : m_server->requests()) {
        QCOMPARE(request.body, ordered);
        QCOMPARE(request.header("Content-Type"), "application/json");
    }
    // Confirms that the second recorded request was the PUT, so the loop above checked both
    // methods.
    QCOMPARE(m_server->requests().at(1).method, "PUT");
}

// The header follows the token state at the moment of sending. The header is dropped after
// clearToken, even on a form post.
void ApiClientTest::bearerTokenFollowsSetAndClear() {
    m_client->setToken("tok-1");
    QVERIFY(m_client->hasBearerToken());
    TaskProbe first(m_client->get("/a"));
    QVERIFY(first.waitDone());
    m_client->clearToken();
    QVERIFY(!m_client->hasBearerToken());
    TaskProbe second(m_client->postForm("/b", {{"k", "v"}}));
    QVERIFY(second.waitDone());

    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(m_server->requests().at(0).header("Authorization"), "Bearer tok-1");
    QVERIFY(!m_server->requests().at(1).hasHeader("Authorization"));
}

// A per-call header is added next to the default headers, which stay in place.
void ApiClientTest::extraHeadersJoinTheDefaults() {
    TaskProbe probe(m_client->post("/auth/verify", QJsonObject{{"otp", "123456"}},
                                   {{"X-Firebase-AppCheck", "-"}}));
    QVERIFY(probe.waitDone());
    const RecordedRequest& request = m_server->requests().first();
    QCOMPARE(request.header("X-Firebase-AppCheck"), "-");
    QCOMPARE(request.header("x-api-key"), kApiKey);
    QCOMPARE(request.header("Content-Type"), "application/json");
}

// The fields are out of alphabetical order and include a non-ASCII value, an empty value and a
// value with colons. Round-tripping them through formFields checks that order, UTF-8 encoding and
// empty parts all survive.
void ApiClientTest::multipartKeepsFieldOrder() {
    const FormFields fields{{"zeta", "1"},
                            {"alpha", "Budi Ängström"},
                            {"empty", ""},
                            {"mid", "2025-01-31T20:15:00.000Z"}};
    m_client->setToken("tok");
    TaskProbe post(m_client->postForm("/user/update", fields));
    QVERIFY(post.waitDone());
    TaskProbe put(m_client->putForm("/session/7", {{"b", "0"}, {"a", "1"}}));
    QVERIFY(put.waitDone());
    QVERIFY(post.succeeded() && put.succeeded());

    const RecordedRequest& first = m_server->requests().at(0);
    QCOMPARE(first.method, "POST");
    // On failure, QVERIFY2 prints the actual header value.
    QVERIFY2(first.header("Content-Type").startsWith("multipart/form-data; boundary="),
             first.header("Content-Type"));
    QCOMPARE(first.header("x-api-key"), kApiKey);
    QCOMPARE(first.header("Authorization"), "Bearer tok");
    QCOMPARE(formFields(first), fields);

    const RecordedRequest& second = m_server->requests().at(1);
    QCOMPARE(second.method, "PUT");
    QCOMPARE(formFields(second), (FormFields{{"b", "0"}, {"a", "1"}}));
}

// The rows bracket the range: 299 is the last status accepted and 300 the first refused. No screen
// is opened, so the 401 row takes no sign-out path and only fails.
void ApiClientTest::acceptsOnly2xx_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("200") << 200 << true;
    QTest::newRow("201") << 201 << true;
    QTest::newRow("204") << 204 << true;
    QTest::newRow("299") << 299 << true;
    QTest::newRow("300") << 300 << false;
    QTest::newRow("400") << 400 << false;
    QTest::newRow("401 without a navigator") << 401 << false;
    QTest::newRow("403") << 403 << false;
    QTest::newRow("404") << 404 << false;
    QTest::newRow("422") << 422 << false;
    QTest::newRow("503") << 503 << false;
}

void ApiClientTest::acceptsOnly2xx() {
    QFETCH(int, status);
    QFETCH(bool, accepted);
    const QJsonObject body{{"data", QJsonArray{}}, {"message", "status reply"}};
    // For 204 the reply carries a null JSON value instead of the object. The row is accepted, so
    // its body is never compared.
    m_server->on("GET", "/api/x", TestHttpReply::json(status, status == 204 ? QJsonValue() : body));
    // The path has no leading slash, and the route is still /api/x.
    TaskProbe probe(m_client->get("x"));
    QVERIFY(probe.waitDone());
    QCOMPARE(probe.succeeded(), accepted);
    if (accepted) {
        QCOMPARE(probe.value().statusCode, status);
        return;
    }
    const TransportFailure failure = failureOf(probe);
    QCOMPARE(failure.kind(), TransportFailureKind::BadResponse);
    QCOMPARE(failure.statusCode(), status);
    // A refused reply keeps the server's body inside the failure.
    QCOMPARE(failure.reply()->body.toObject(), body);
}

// The server's message stays in the reply body, but it is kept out of message(), textForm() and
// what(). The message names the status code, and textForm wraps the message with the words bad
// response.
void ApiClientTest::badResponseCarriesBodyButMessageLeavesItOut() {
    m_server->on("GET", "/api/books",
                 TestHttpReply::json(500, QJsonObject{{"message", "Database exploded"}}));
    TaskProbe probe(m_client->get("/books"));
    QVERIFY(probe.waitDone());
    const TransportFailure failure = failureOf(probe);
    QCOMPARE(failure.kind(), TransportFailureKind::BadResponse);
    QVERIFY(failure.reply().has_value());
    QCOMPARE(failure.reply()->statusCode, 500);
    QCOMPARE(failure.reply()->body.toObject().value("message"), "Database exploded");
    QVERIFY(failure.message().contains("500"));
    QVERIFY(!failure.message().contains("Database exploded"));
    QVERIFY(!failure.textForm().contains("Database exploded"));
    QVERIFY(failure.textForm().contains("bad response"));
    QVERIFY(failure.textForm().contains(failure.message()));
    QCOMPARE(QString::fromUtf8(failure.what()), failure.textForm());
}

// A body that is not an object never fails the request. Text that does not parse, including an
// empty body, decodes to Undefined. Bare scalars and arrays decode to their value, and " 12 "
// decodes to 12 despite the spaces. Every row declares text/html, so decoding depends on the
// bytes, not on the declared type.
void ApiClientTest::bodiesThatAreNoObjects_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QJsonValue>("expected");
    QTest::newRow("html") << QByteArray("<html>oops</html>") << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("broken JSON") << QByteArray(R"({"data": [)")
                                 << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("empty") << QByteArray() << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("bare text") << QByteArray(R"("ok")") << QJsonValue("ok");
    QTest::newRow("bare number") << QByteArray(" 12 ") << QJsonValue(12);
    QTest::newRow("list") << QByteArray("[1,2]") << QJsonValue(QJsonArray{1, 2});
}

void ApiClientTest::bodiesThatAreNoObjects() {
    QFETCH(QByteArray, raw);
    QFETCH(QJsonValue, expected);
    m_server->on("GET", "/api/x", TestHttpReply::raw(200, raw, "text/html"));
    TaskProbe probe(m_client->get("/x"));
    QVERIFY(probe.waitDone());
    QVERIFY(probe.succeeded());
    QCOMPARE(probe.value().body, expected);
}

// The receive limit is 300 ms and the connect limit 5 s, so only the receive limit can fire. With
// no screen there is no dialog, and the single recorded request shows nothing was sent again.
void ApiClientTest::receiveTimeoutWhenReplyNeverComes() {
    m_client = clientFor(m_server->baseUrl(), 5000ms, 300ms);
    m_server->on("GET", "/slow", TestHttpReply::never());
    TaskProbe probe(m_client->get("/slow"));
    QVERIFY(probe.waitDone(5000));
    QCOMPARE(failureOf(probe).kind(), TransportFailureKind::ReceiveTimeout);
    QVERIFY(failureOf(probe).isTimeout());
    QCOMPARE(m_server->requests().size(), 1);
}

// The connect limit is 300 ms. The failure must be a connection timeout with no reply attached,
// because nothing was ever received.
void ApiClientTest::connectTimeoutWhenConnectionNeverOpens() {
    UnresponsiveListener listener;
    QVERIFY(listener.open());
    m_client = clientFor(listener.baseUrl(), 300ms, 5000ms);
    TaskProbe probe(m_client->get("/x"));
    QVERIFY(probe.waitDone(5000));
    QCOMPARE(failureOf(probe).kind(), TransportFailureKind::ConnectionTimeout);
    QVERIFY(!failureOf(probe).reply().has_value());
}

// Six pieces 150 ms apart take about 900 ms in all. That is longer than the 400 ms receive limit,
// yet each gap is shorter than it. Success shows that the limit restarts on each arriving piece
// instead of counting from the start of the request.
void ApiClientTest::receiveLimitRestartsWhileReplyProgresses() {
    m_client = clientFor(m_server->baseUrl(), 5000ms, 400ms);
    QByteArray body = R"({"data":")" + QByteArray(600, 'x') + R"("})";
    TestHttpReply slow = TestHttpReply::raw(200, body, "application/json");
    slow.bodyPieces = 6;
    slow.pieceInterval = 150ms; // 900 ms in all, never 400 ms without data
    m_server->on("GET", "/trickle", slow);
    TaskProbe probe(m_client->get("/trickle"));
    QVERIFY(probe.waitDone(5000));
    QVERIFY(probe.succeeded());
    // The 600 characters arrive in pieces but decode back into one string of 600 characters.
    QCOMPARE(probe.value().body.toObject().value("data").toString().size(), 600);
}

// The body arrives in two pieces 1500 ms apart. The gap between them is longer than the 300 ms
// receive limit, so the request fails as a receive timeout even though data had begun to arrive.
void ApiClientTest::receiveTimeoutWhenReplyStallsMidway() {
    m_client = clientFor(m_server->baseUrl(), 5000ms, 300ms);
    TestHttpReply stalling = TestHttpReply::raw(200, QByteArray(100, 'x'));
    stalling.bodyPieces = 2;
    stalling.pieceInterval = 1500ms;
    m_server->on("GET", "/stall", stalling);
    TaskProbe probe(m_client->get("/stall"));
    QVERIFY(probe.waitDone(5000));
    QCOMPARE(failureOf(probe).kind(), TransportFailureKind::ReceiveTimeout);
}

// Listening and then closing yields a local port with nothing behind it. The connection is refused
// outright, which the client reports as a connection error rather than a timeout.
void ApiClientTest::refusedConnectionIsConnectionError() {
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    m_client = clientFor(QStringLiteral("http://127.0.0.1:%1").arg(port), 2000ms, 2000ms);
    TaskProbe probe(m_client->get("/x"));
    QVERIFY(probe.waitDone(5000));
    QCOMPARE(failureOf(probe).kind(), TransportFailureKind::ConnectionError);
}

// An empty base address fails with the Unknown kind, and nothing reaches the server.
void ApiClientTest::invalidBaseAddressFailsWithoutRequest() {
    m_client = clientFor(QString());
    TaskProbe probe(m_client->get("/x"));
    QVERIFY(probe.waitDone());
    QCOMPARE(failureOf(probe).kind(), TransportFailureKind::Unknown);
    QVERIFY(m_server->requests().isEmpty());
}

// Checks the decoder on its own first, then through a full client request. The request must return
// the identical 20000-record object.
void ApiClientTest::largeReplyIsDecodedOffTheUiThread() {
    const QJsonObject body = largeReplyBody();
    const QByteArray raw = compactText(body);
    QVERIFY(raw.size() > ReplyDecoder::kOffThreadThreshold);

    // Above the threshold the decode is not done inline: the task is still pending when the
    // call returns, and completes through the event loop.
    ReplyWaits waits;
    TaskProbe large(ReplyDecoder::decodeAsync(raw, waits));
    QVERIFY(!large.isDone());
    QVERIFY(large.waitDone());
    QCOMPARE(large.value(), std::optional<QJsonValue>(body));
    // Below the threshold the decode is done inline, so the task has already finished when the
    // call returns.
    TaskProbe small(ReplyDecoder::decodeAsync(R"({"data":[]})", waits));
    QVERIFY(small.isDone());

    m_server->on("GET", "/api/books", TestHttpReply::raw(200, raw, "application/json"));
    TaskProbe probe(m_client->get("/books"));
    QVERIFY(probe.waitDone());
    QVERIFY(probe.succeeded());
    QCOMPARE(probe.value().body.toObject().value("data").toArray().size(), 20000);
    QCOMPARE(probe.value().body.toObject(), body);
}

void ApiClientTest::decodeUnderWayEndsWithTheClient_data() {
    // When true, the client is destroyed; when false, only endRequests is called.
    QTest::addColumn<bool>("destroyed"); // or only its requests ended
    QTest::newRow("requests ended") << false;
    QTest::newRow("client destroyed") << true;
}

// HeldWorkers occupies every pool thread, so the large decode cannot start. The finished spy and
// the QPointer show when the network reply has been handed off and deleted. After that point, only
// the pending decode keeps the request alive.
void ApiClientTest::decodeUnderWayEndsWithTheClient() {
    QFETCH(bool, destroyed);
    const QByteArray raw = compactText(largeReplyBody());
    QVERIFY(raw.size() > ReplyDecoder::kOffThreadThreshold);
    m_server->on("GET", "/api/books", TestHttpReply::raw(200, raw, "application/json"));
    HeldWorkers workers;
    bool replied = false;
    QPointer<QNetworkReply> reply;
    connect(&m_client->networkAccess(), &QNetworkAccessManager::finished, this,
            [&](QNetworkReply* finished) {
                reply = finished;
                replied = true;
            });
    TaskProbe probe(m_client->get("/books"));
    // The reply is let go as its body goes to the (held) worker: from here the client waits
    // for the decode only.
    QTRY_VERIFY(replied && reply.isNull());
    QVERIFY(!probe.isDone());

    // The client is destroyed before the workers are released, so the decode can only finish after
    // its owner is gone. Either way, the caller must see Cancelled.
    if (destroyed) {
        m_client.reset();
        workers.release();
        QVERIFY(probe.waitDone());
    } else {
        // No event loop turns after this: the caller must have ended by the time it returns.
        m_client->endRequests();
        QVERIFY(probe.isDone());
        m_client.reset();
    }
    QVERIFY(probe.failed());
    QCOMPARE(failureOf(probe).kind(), TransportFailureKind::Cancelled);
}

// install(nullptr) drops any previously shared client, so the next client() call builds one from
// the configuration just installed. A second call must return the same object. The final
// install(nullptr) leaves no shared client behind for later tests.
void ApiClientTest::sharedClientIsBuiltFromConfiguration() {
    AppConfig config;
    config.baseUrl = m_server->baseUrl() + "/svc";
    config.apiKey = "configured-key";
    AppConfig::install(config);
    ApiClient::install(nullptr);

    ApiClient& shared = ApiClient::client();
    QCOMPARE(&ApiClient::client(), &shared);
    shared.setToken("abc");
    TaskProbe probe(shared.get("/ping"));
    QVERIFY(probe.waitDone());
    shared.clearToken();
    QVERIFY(!shared.hasBearerToken());

    const RecordedRequest& request = m_server->requests().first();
    // The base "/svc" has no trailing slash, yet the path still joins as /svc/ping.
    QCOMPARE(request.path, "/svc/ping");
    QCOMPARE(request.header("x-api-key"), "configured-key");
    QCOMPARE(request.header("Authorization"), "Bearer abc");
    ApiClient::install(nullptr);
}

namespace {
// A stand-in for the forced sign-out that lasts until `release` fires (at once when it is not
// running), so the test decides when other 401s arrive.
QCoro::Task<void> heldSignOut(int* runs, QWidget* context, QTimer* release) {
    // Counts only runs that were given the navigator's context.
    *runs += context == navigatorKey().currentContext() && context != nullptr ? 1 : 1000;
    // With the timer started one hour out, the sign-out stays pending until the test restarts the
    // timer with 0.
    co_await *release;
}
} // namespace

// Two requests with the same token both get a 401. The held sign-out keeps the first one in
// progress while the second answer lands, so the test can check that the second neither waits nor
// starts another sign-out.
void ApiClientTest::concurrentUnauthorizedSignsOutOnce() {
    openScreen();
    m_client->setToken("session-1");
    int runs = 0;
    QTimer release;
    release.setSingleShot(true);
    release.start(std::chrono::hours(1));
    // Like the application's forced sign-out, it drops the token.
    m_client->setUnauthorizedAction([this, &runs, &release](QWidget* context) {
        m_client->clearToken();
        return heldSignOut(&runs, context, &release);
    });
    const QJsonObject rejected{{"message", "Unauthenticated."}};
    m_server->on("GET", "/api/a", TestHttpReply::json(401, rejected));
    m_server->on("GET", "/api/b", TestHttpReply::json(401, rejected));
    QSignalSpy shown(&m_scope->snackBars(), &SnackBarHost::shown);

    TaskProbe first(m_client->get("/a"));
    TaskProbe second(m_client->get("/b"));
    // The 401 that lands second (the replies race) comes while the first is handled: it fails
    // without waiting for that sign-out.
    QVERIFY(QTest::qWaitFor([&] { return first.isDone() || second.isDone(); }, 10000));
    // Exactly one probe has finished while the sign-out is held. That one is the 401 that did not
    // trigger the sign-out.
    QVERIFY(first.isDone() != second.isDone());
    // A zero interval fires on the next event loop turn. This ends the held sign-out and lets the
    // waiting caller finish.
    release.start(0);
    QVERIFY(first.waitDone());
    QVERIFY(second.waitDone());

    // A sign-out run without the navigator's context would add 1000, so exactly 1 means one run,
    // given the right context.
    QCOMPARE(runs, 1);
    QCOMPARE(shown.size(), 1);
    // The sign-out notice appears once, with this text and colour, however many 401s arrived.
    QCOMPARE(shown.first().at(0).toString(), "Sesi Anda telah berakhir. Silakan login kembali.");
    QCOMPARE(shown.first().at(1).value<QColor>(), QColor::fromRgba(0xFFFF9800));
    // Both callers still fail as bad responses that carry the status and the server's body. The
    // sign-out does not turn them into successes.
    for (const TaskProbe<ApiReply>* probe : {&first, &second}) {
        const TransportFailure failure = failureOf(*probe);
        QCOMPARE(failure.kind(), TransportFailureKind::BadResponse);
        QCOMPARE(failure.statusCode(), 401);
        QCOMPARE(failure.reply()->body.toObject(), rejected);
    }

    // Further 401s without that session only fail; the next session's rejection is handled
    // again.
    TaskProbe again(m_client->get("/a"));
    // The action cleared the token, so this request carries no session and its 401 triggers
    // nothing.
    QVERIFY(again.waitDone());
    QCOMPARE(failureOf(again).statusCode(), 401);
    QCOMPARE(runs, 1);
    // A new token starts a new session, and its rejection runs the sign-out again. The single-shot
    // timer is no longer running by now.
    m_client->setToken("session-2");
    TaskProbe later(m_client->get("/b"));
    QVERIFY(later.waitDone());
    QVERIFY(later.failed());
    QCOMPARE(runs, 2);
    QCOMPARE(shown.size(), 2);
}

// The test expects four replies held and three probes finished, meaning three replies pass before
// the rule starts holding.
void ApiClientTest::lateUnauthorizedOfEndedSessionOnlyFails() {
    // Seven reads of one session are rejected; four of the answers come after the forced
    // sign-out has finished.
    openScreen();
    test::FaultProxy proxy;
    QVERIFY(proxy.start(QUrl(m_server->baseUrl())));
    m_client = clientFor(proxy.route(m_server->baseUrl() + "/api/"));
    m_client->setToken("session-1");
    m_server->setFallback([](const RecordedRequest&) {
        return TestHttpReply::json(401, QJsonObject{{"message", "Unauthenticated."}});
    });
    proxy.add(test::FaultRule::holdReply("GET", "/api/*").after(3));
    int runs = 0;
    // This action clears the token and finishes at once, so the sign-out is complete before any
    // held reply is released.
    m_client->setUnauthorizedAction([this, &runs](QWidget*) -> QCoro::Task<void> {
        ++runs;
        m_client->clearToken();
        co_return;
    });
    QSignalSpy shown(&m_scope->snackBars(), &SnackBarHost::shown);

    std::vector<std::unique_ptr<TaskProbe<ApiReply>>> probes;
    for (int i = 0; i < 7; ++i) {
        probes.push_back(std::make_unique<TaskProbe<ApiReply>>(
            m_client->get(QStringLiteral("/home/%1").arg(i))));
    }
    QTRY_COMPARE(proxy.heldReplyCount(), 4);
    QTRY_VERIFY(std::count_if(probes.begin(), probes.end(),
                              [](const auto& probe) { return probe->isDone(); }) == 3);
    // The three answers that got through ran the sign-out only once between them.
    QCOMPARE(runs, 1);

    // The four late 401s still fail with their status, but they belong to the session that already
    // ended, so the count of runs and notices stays at one.
    proxy.releaseReplies();
    for (const auto& probe : probes) {
        QVERIFY(probe->waitDone());
        QCOMPARE(failureOf(*probe).statusCode(), 401);
    }
    QCOMPARE(runs, 1);
    QCOMPARE(shown.size(), 1);
}

// Even setting the same token text again starts a new session. The late reply is matched to the
// session it was sent in, not to the token's value.
void ApiClientTest::unauthorizedOfAnEarlierSessionOnlyFails_data() {
    QTest::addColumn<QString>("nextToken");
    QTest::newRow("another token") << "session-2";
    QTest::newRow("the same token again") << "session-1";
}

void ApiClientTest::unauthorizedOfAnEarlierSessionOnlyFails() {
    // A read of one session is rejected, but the answer arrives after that session has ended
    // and the next has begun.
    QFETCH(QString, nextToken);
    openScreen();
    test::FaultProxy proxy;
    QVERIFY(proxy.start(QUrl(m_server->baseUrl())));
    m_client = clientFor(proxy.route(m_server->baseUrl() + "/api/"));
    m_server->setFallback([](const RecordedRequest&) {
        return TestHttpReply::json(401, QJsonObject{{"message", "Unauthenticated."}});
    });
    int runs = 0;
    m_client->setUnauthorizedAction([&runs](QWidget*) -> QCoro::Task<void> {
        ++runs;
        co_return;
    });
    QSignalSpy shown(&m_scope->snackBars(), &SnackBarHost::shown);
    m_client->setToken("session-1");
    // Only the first reply is held. The later request in this test is answered directly.
    proxy.add(test::FaultRule::holdReply("GET", "/api/*").once());

    TaskProbe late(m_client->get("/home"));
    QTRY_COMPARE(proxy.heldReplyCount(), 1);
    // Clearing and then setting the token ends session-1 and begins the next one while the reply
    // is still held.
    m_client->clearToken();
    m_client->setToken(nextToken);
    proxy.releaseReplies();
    QVERIFY(late.waitDone());
    QCOMPARE(failureOf(late).statusCode(), 401);
    QCOMPARE(runs, 0);
    QCOMPARE(shown.size(), 0);

    // The new session's own rejection still ends it.
    TaskProbe current(m_client->get("/home"));
    QVERIFY(current.waitDone());
    QCOMPARE(failureOf(current).statusCode(), 401);
    QCOMPARE(runs, 1);
    QCOMPARE(shown.size(), 1);
}

// No token was set, so the request carried no session. The release timer is never started, because
// the action is not expected to run.
void ApiClientTest::unauthorizedWithoutSessionOnlyFails() {
    // A request that carried no token has no session to end.
    openScreen();
    int runs = 0;
    QTimer release;
    m_client->setUnauthorizedAction(
        [&runs, &release](QWidget* context) { return heldSignOut(&runs, context, &release); });
    m_server->on("GET", "/api/a", TestHttpReply::json(401, QJsonObject{}));
    QSignalSpy shown(&m_scope->snackBars(), &SnackBarHost::shown);
    TaskProbe probe(m_client->get("/a"));
    QVERIFY(probe.waitDone());
    QCOMPARE(failureOf(probe).statusCode(), 401);
    QCOMPARE(runs, 0);
    QCOMPARE(shown.size(), 0);
}

// No screen is opened, so there is no navigator. A tokened 401 then fails without running the
// action.
void ApiClientTest::unauthorizedWithoutNavigatorOnlyFails() {
    m_client->setToken("session-1");
    int runs = 0;
    QTimer release;
    m_client->setUnauthorizedAction(
        [&runs, &release](QWidget* context) { return heldSignOut(&runs, context, &release); });
    m_server->on("GET", "/api/a", TestHttpReply::json(401, QJsonObject{}));
    TaskProbe probe(m_client->get("/a"));
    QVERIFY(probe.waitDone());
    QCOMPARE(failureOf(probe).statusCode(), 401);
    QCOMPARE(runs, 0);
}

// The retry sent from the dialog either succeeds or fails with 500.
void ApiClientTest::timeoutRetriedFromTheDialog_data() {
    QTest::addColumn<int>("retryStatus");
    QTest::newRow("retry succeeds") << 200;
    QTest::newRow("retry fails") << 500;
}

// The first PUT is never answered, so it times out after 300 ms and the dialog appears. The second
// PUT gets the row's status. The base has no /api, so the route is /sessions/7.
void ApiClientTest::timeoutRetriedFromTheDialog() {
    QFETCH(int, retryStatus);
    openScreen();
    m_client = clientFor(m_server->baseUrl(), 5000ms, 300ms);
    const QJsonObject answer{{"data", QJsonObject{{"id", "7"}}}, {"message", "second try"}};
    int calls = 0;
    m_server->on("PUT", "/sessions/7", [&](const RecordedRequest&) {
        return ++calls == 1 ? TestHttpReply::never() : TestHttpReply::json(retryStatus, answer);
    });

    TaskProbe probe(m_client->put("/sessions/7", QJsonObject{{"page", 3}}));
    QVERIFY(
        QTest::qWaitFor([&] { return topNetworkDialog(m_scope->navigator()) != nullptr; }, 30000));
    NetworkErrorDialog* dialog = topNetworkDialog(m_scope->navigator());
    const QStringList texts = labelTexts(dialog);
    // The dialog shows its title and text and offers a single close button with no cancel button.
    QVERIFY(texts.contains("Koneksi Terputus"));
    QVERIFY(texts.contains("Tidak dapat terhubung ke internet"));
    QVERIFY(dialog->cancelButton() == nullptr);
    QCOMPARE(dialog->confirmButton()->text(), "Tutup");

    // Tapping outside does not close it.
    QTest::mouseClick(m_scope->navigator().topEntry(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(topNetworkDialog(m_scope->navigator()), dialog);
    QVERIFY(!probe.isDone());

    // The close button both closes the dialog and sends the request again. The second PUT carries
    // the same body, and depth returns to 1.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QVERIFY(probe.waitDone());
    QCOMPARE(m_scope->navigator().depth(), 1);
    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(m_server->requests().at(1).method, "PUT");
    QCOMPARE(m_server->requests().at(1).body, m_server->requests().at(0).body);
    if (retryStatus == 200) {
        QVERIFY(probe.succeeded());
        QCOMPARE(probe.value().body.toObject(), answer);
    } else {
        const TransportFailure failure = failureOf(probe);
        QCOMPARE(failure.kind(), TransportFailureKind::BadResponse);
        QCOMPARE(failure.statusCode(), 500);
    }
}

// While one timeout dialog is open, another timeout fails at once and stacks no second dialog. The
// first request keeps waiting for the dialog to close.
void ApiClientTest::secondTimeoutWhileDialogIsUpFailsAtOnce() {
    openScreen();
    m_client = clientFor(m_server->baseUrl(), 5000ms, 300ms);
    m_server->on("GET", "/first", TestHttpReply::never());
    m_server->on("GET", "/second", TestHttpReply::never());

    TaskProbe first(m_client->get("/first"));
    QVERIFY(
        QTest::qWaitFor([&] { return topNetworkDialog(m_scope->navigator()) != nullptr; }, 30000));
    TaskProbe second(m_client->get("/second"));
    QVERIFY(second.waitDone(5000));
    QCOMPARE(failureOf(second).kind(), TransportFailureKind::ReceiveTimeout);
    QCOMPARE(networkDialogCount(m_scope->navigator()), 1);
    QVERIFY(!first.isDone());

    // Closed without its button: the first request gets its timeout, nothing is sent again.
    m_scope->navigator().pop();
    // Two requests in all, the first and the second. Closing the dialog by pop sent nothing again.
    QVERIFY(first.waitDone());
    QCOMPARE(failureOf(first).kind(), TransportFailureKind::ReceiveTimeout);
    QCOMPARE(m_server->requests().size(), 2);

    // The flag is cleared: the next timeout asks again.
    TaskProbe third(m_client->get("/first"));
    QVERIFY(
        QTest::qWaitFor([&] { return topNetworkDialog(m_scope->navigator()) != nullptr; }, 30000));
    // Closing the dialog lets the third request end with its timeout.
    m_scope->navigator().pop();
    QVERIFY(third.waitDone());
}

// No screen is opened, so a connection timeout fails at once because there is no navigator to show
// a dialog.
void ApiClientTest::timeoutWithoutNavigatorFailsAtOnce() {
    UnresponsiveListener listener;
    QVERIFY(listener.open());
    m_client = clientFor(listener.baseUrl(), 300ms, 300ms);
    TaskProbe probe(m_client->get("/x"));
    QVERIFY(probe.waitDone(5000));
    QCOMPARE(failureOf(probe).kind(), TransportFailureKind::ConnectionTimeout);
}

// openScreen installs the prompts, then install(nullptr) removes them. The timeout must then fail
// without opening a dialog or sending again.
void ApiClientTest::timeoutWithoutDialogMakerFailsAtOnce() {
    openScreen();
    NetworkErrorPrompts::install(nullptr);
    m_client = clientFor(m_server->baseUrl(), 5000ms, 300ms);
    m_server->on("GET", "/list", TestHttpReply::never());

    TaskProbe probe(m_client->get("/list"));
    QVERIFY(probe.waitDone(5000));
    QCOMPARE(failureOf(probe).kind(), TransportFailureKind::ReceiveTimeout);
    QCOMPARE(m_scope->navigator().depth(), 1);
    QCOMPARE(m_server->requests().size(), 1);
}

// Escape goes to the focused widget inside the dialog, or to the dialog itself when focus is
// elsewhere. It closes the dialog like pop does: the request ends with its receive timeout and
// nothing is sent again.
void ApiClientTest::escapeClosesTimeoutDialogWithoutRetry() {
    openScreen();
    m_client = clientFor(m_server->baseUrl(), 5000ms, 300ms);
    m_server->on("GET", "/list", TestHttpReply::never());

    TaskProbe probe(m_client->get("/list"));
    QTRY_VERIFY_WITH_TIMEOUT(topNetworkDialog(m_scope->navigator()) != nullptr, 5000);
    NetworkErrorDialog* dialog = topNetworkDialog(m_scope->navigator());
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && dialog->isAncestorOf(focused) ? focused : dialog, Qt::Key_Escape);

    QVERIFY(probe.waitDone());
    QCOMPARE(failureOf(probe).kind(), TransportFailureKind::ReceiveTimeout);
    QVERIFY(failureOf(probe).message().contains("did not answer"));
    QCOMPARE(m_scope->navigator().depth(), 1);
    QCOMPARE(m_server->requests().size(), 1);
}

// Three body kinds times two connection modes make six rows.
void ApiClientTest::droppedPostGoesOutOnce_data() {
    QTest::addColumn<QString>("body"); // "json", "text" or "form"
    QTest::addColumn<bool>("reused");  // over a kept-alive connection a read has opened
    for (const bool reused : {false, true}) {
        const char* connection = reused ? "kept-alive connection" : "new connection";
        QTest::addRow("JSON body, %s", connection) << "json" << reused;
        QTest::addRow("JSON text body, %s", connection) << "text" << reused;
        QTest::addRow("form body, %s", connection) << "form" << reused;
    }
}

void ApiClientTest::droppedPostGoesOutOnce() {
    // The connection closes after the service has carried the sign-in out: the network layer
    // must not send it again by itself (it does for a body it can read again).
    QFETCH(QString, body);
    QFETCH(bool, reused);
    openScreen();
    test::FaultProxy proxy;
    // With keep-alive, the proxy lets the earlier read and the sign-in share one connection.
    proxy.setKeepAlive(reused);
    QVERIFY(proxy.start(QUrl(m_server->baseUrl())));
    m_client = clientFor(proxy.route(m_server->baseUrl() + "/api/"));
    m_server->on("GET", "/api/major/list",
                 TestHttpReply::json(200, QJsonObject{{"data", QJsonArray()}}));
    // The read opens the kept-alive connection first, so the sign-in goes out over a connection
    // that is already in use.
    if (reused) {
        TaskProbe read(m_client->get("/major/list"));
        QVERIFY(read.waitDone());
        QVERIFY(read.succeeded());
    }
    // The proxy drops the reply to the first matching POST only. The service still carries the
    // request out, as the server's record below shows.
    proxy.add(test::FaultRule::dropReply("POST", "/api/*").once());

    TaskProbe post(body == "form" ? m_client->postForm("/auth/login", {{"email", "a@b.c"}})
                   : body == "text"
                       ? m_client->post("/auth/login", JsonText(R"({"email":"a@b.c"})"))
                       : m_client->post("/auth/login", QJsonObject{{"email", "a@b.c"}}));
    QVERIFY(post.waitDone());
    QCOMPARE(failureOf(post).kind(), TransportFailureKind::ConnectionError);
    QCOMPARE(proxy.requestCount("POST", "/api/auth/login"), 1);
    // One connection in all: no other was opened to send it again (with a read before, the
    // read's connection carried the sign-in).
    QCOMPARE(proxy.connectionCount(), 1);
    const QList<RecordedRequest> served = m_server->requests();
    // The server saw the read and the sign-in, or the sign-in alone. Either way the sign-in
    // reached it exactly once.
    QCOMPARE(served.size(), reused ? 2 : 1);
    if (body == "form") {
        QCOMPARE(formFields(served.last()), (FormFields{{"email", "a@b.c"}}));
    } else {
        QCOMPARE(served.last().body, QByteArray(R"({"email":"a@b.c"})"));
    }
    // A dropped write shows no retry dialog either.
    QCOMPARE(networkDialogCount(m_scope->navigator()), 0);
}

void ApiClientTest::unsafeRequestTimeoutIsNeverSentAgain_data() {
    QTest::addColumn<bool>("form");
    QTest::newRow("POST with a JSON body") << false;
    QTest::newRow("POST with a form body") << true;
}

void ApiClientTest::unsafeRequestTimeoutIsNeverSentAgain() {
    // The service carried the request out, but its answer never arrives.
    QFETCH(bool, form);
    openScreen();
    // The base has no /api, so the route is /auth/login. The 300 ms receive limit fires while the
    // server stays silent.
    m_client = clientFor(m_server->baseUrl(), 5000ms, 300ms);
    m_server->on("POST", "/auth/login", TestHttpReply::never());

    TaskProbe probe(form ? m_client->postForm("/auth/login", {{"email", "a@b.c"}})
                         : m_client->post("/auth/login", QJsonObject{{"email", "a@b.c"}}));
    QVERIFY(probe.waitDone(5000));
    QCOMPARE(failureOf(probe).kind(), TransportFailureKind::ReceiveTimeout);
    // No dialog asked to send it again, and it went out once.
    QCOMPARE(networkDialogCount(m_scope->navigator()), 0);
    QCOMPARE(m_scope->navigator().depth(), 1);
    QCOMPARE(m_server->requests().size(), 1);
}

void ApiClientTest::identicalReadsInFlightShareOneRequest_data() {
    // A status of 0 means the reply is held until the receive limit fires.
    QTest::addColumn<int>("status"); // 0: no answer in time
    QTest::newRow("answered") << 200;
    QTest::newRow("service failure") << 503;
    QTest::newRow("no answer in time") << 0;
}

// The hold rule keeps every /api/media reply. For answered rows the test releases them once
// exactly one reply is held, which proves the three identical calls share one request. With status
// 0 they are never released, and the 300 ms limit ends all three.
void ApiClientTest::identicalReadsInFlightShareOneRequest() {
    QFETCH(int, status);
    test::FaultProxy proxy;
    QVERIFY(proxy.start(QUrl(m_server->baseUrl())));
    m_client = clientFor(proxy.route(m_server->baseUrl() + "/api/"), 5000ms,
                         status == 0 ? 300ms : 15000ms);
    m_client->setToken("session-1");
    const QJsonObject banners{{"data", QJsonArray{QJsonObject{{"media_id", "1"}}}}};
    m_server->on("GET", "/api/media/findByMediaType/BANNER",
                 TestHttpReply::json(status == 0 ? 200 : status, banners));
    proxy.add(test::FaultRule::holdReply("GET", "/api/media/*"));

    std::vector<std::unique_ptr<TaskProbe<ApiReply>>> probes;
    for (int i = 0; i < 3; ++i) {
        probes.push_back(
            std::make_unique<TaskProbe<ApiReply>>(m_client->get("/media/findByMediaType/BANNER")));
    }
    if (status != 0) {
        QTRY_COMPARE(proxy.heldReplyCount(), 1);
        QVERIFY(std::none_of(probes.begin(), probes.end(),
                             [](const auto& probe) { return probe->isDone(); }));
        proxy.releaseReplies();
    }
    for (const auto& probe : probes) {
        QVERIFY(probe->waitDone());
        if (status == 200) {
            QVERIFY(probe->succeeded());
            QCOMPARE(probe->value().body.toObject(), banners);
        } else {
            const TransportFailure failure = failureOf(*probe);
            // A timeout carries status 0, while a service failure carries the 503.
            QCOMPARE(failure.statusCode(), status);
            QCOMPARE(failure.kind(), status == 0 ? TransportFailureKind::ReceiveTimeout
                                                 : TransportFailureKind::BadResponse);
        }
    }
    // Three callers, one request on the server.
    QCOMPARE(m_server->requests().size(), 1);

    // A read after the shared one has ended goes out again.
    proxy.clearRules();
    TaskProbe later(m_client->get("/media/findByMediaType/BANNER"));
    QVERIFY(later.waitDone());
    QCOMPARE(m_server->requests().size(), 2);
}

// The empty method lets the rule hold replies to any method. GET /api/books counts 4, because the
// proxy counts the query variant under the same path: the first read, the other query, the other
// header and the other session. The two identical POSTs count 2, and 4 + 2 = 6 held replies, so
// none of these calls were joined.
void ApiClientTest::readsThatDifferAreNotJoined() {
    test::FaultProxy proxy;
    QVERIFY(proxy.start(QUrl(m_server->baseUrl())));
    m_client = clientFor(proxy.route(m_server->baseUrl() + "/api/"));
    proxy.add(test::FaultRule::holdReply("", "/api/*"));

    m_client->setToken("session-1");
    TaskProbe first(m_client->get("/books"));
    TaskProbe otherQuery(m_client->get("/books?page=2"));
    TaskProbe otherHeader(m_client->get("/books", {{"Accept-Language", "id"}}));
    TaskProbe write(m_client->post("/books"));
    TaskProbe sameWrite(m_client->post("/books"));
    m_client->setToken("session-2");
    TaskProbe otherSession(m_client->get("/books"));

    QTRY_COMPARE(proxy.heldReplyCount(), 6);
    proxy.releaseReplies();
    for (const TaskProbe<ApiReply>* probe :
         {&first, &otherQuery, &otherHeader, &write, &sameWrite, &otherSession}) {
        QVERIFY(probe->waitDone());
        QVERIFY(probe->succeeded());
    }
    QCOMPARE(proxy.requestCount("GET", "/api/books"), 4);
    QCOMPARE(proxy.requestCount("POST", "/api/books"), 2);
}

void ApiClientTest::requestsUnderWayEndWithTheClient_data() {
    QTest::addColumn<QByteArray>("method");
    // The callers make identical calls, and reads among them share one request.
    QTest::addColumn<int>("callers"); // identical calls; reads among them share one request
    QTest::newRow("read") << QByteArray("GET") << 1;
    QTest::newRow("joined reads") << QByteArray("GET") << 2;
    QTest::newRow("post") << QByteArray("POST") << 1;
}

// The server records one request even with two GET callers, because joined reads share it. The
// never-answered route keeps every caller pending until endRequests.
void ApiClientTest::requestsUnderWayEndWithTheClient() {
    QFETCH(QByteArray, method);
    QFETCH(int, callers);
    m_server->on(method, "/api/held", TestHttpReply::never());
    std::vector<std::unique_ptr<TaskProbe<ApiReply>>> probes;
    for (int i = 0; i < callers; ++i) {
        probes.push_back(std::make_unique<TaskProbe<ApiReply>>(
            method == "GET" ? m_client->get("held") : m_client->post("held")));
    }
    QTRY_COMPARE(m_server->requests().size(), 1);
    for (const auto& probe : probes) {
        QVERIFY(!probe->isDone());
    }

    // No event loop turns after this: every caller must have ended by the time it returns.
    m_client->endRequests();
    m_client.reset();
    for (const auto& probe : probes) {
        QVERIFY(probe->failed());
        QCOMPARE(failureOf(*probe).kind(), TransportFailureKind::Cancelled);
    }
}

// endRequests fails the pending call as Cancelled without an event loop turn. A request sent
// afterwards still completes normally.
void ApiClientTest::endedRequestsLeaveTheClientWorking() {
    m_server->on("GET", "/api/held", TestHttpReply::never());
    TaskProbe held(m_client->get("held"));
    QTRY_COMPARE(m_server->requests().size(), 1);

    m_client->endRequests();
    QVERIFY(held.failed());
    QCOMPARE(failureOf(held).kind(), TransportFailureKind::Cancelled);

    TaskProbe next(m_client->get("books"));
    QVERIFY(next.waitDone());
    QVERIFY(next.succeeded());
    QCOMPARE(next.value().statusCode, 200);
}

// Builds the application object and runs every test slot. The moc include follows because the
// class with Q_OBJECT is declared in this file.
QTEST_MAIN(ApiClientTest)
#include "tst_api_client.moc"
