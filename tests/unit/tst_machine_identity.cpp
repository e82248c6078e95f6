/*
 * Checks IpAddressLookup against a local HTTP server or unreachable ports, and checks DeviceInfo's
 * replaceable source. Log output is captured by a message handler that appends to a static list.
 * Each test clears the list before installing the handler, then acts, then reads the list. cleanup
 * restores the default handler and the system device source after every test. A lookup yields an
 * address only for a 200 reply; a failure or timeout gives nullopt and one log line with a fixed
 * prefix.
 */
#include "data/repositories/ip_address_lookup.h"
#include "platform/device_info.h"
#include "support/await_task.h"
#include "support/test_http_server.h"

#include <QSysInfo>
#include <QTcpServer>
#include <QTest>
#include <memory>
#include <optional>

using namespace velora;

namespace {

// A function-local static lets the capture-less handler reach the list through a plain function
// pointer.
QStringList& capturedLog() {
    static QStringList lines;
    return lines;
}

// The message type and context are ignored; only the text is kept.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    capturedLog().append(message);
}

// A loopback port with nobody listening.
quint16 closedPort() {
    // Binds a free loopback port and returns its number. The listener closes when probe is
    // destroyed on return, so nothing listens there afterwards.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

class MachineIdentityTest : public QObject {
    Q_OBJECT
private slots:
    // This runs after every test, even a failed one, so a replaced handler or source cannot leak
    // into the next test.
    void cleanup() {
        qInstallMessageHandler(nullptr);
        DeviceInfo::setSource({});
    }

    void ipAddressLookUp_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("address"); // "<none>" for unknown
        // The body comes back byte for byte, leading blank and newline included, with no trimming.
        QTest::newRow("200 gives the body unchanged")
            << 200 << QByteArray(" 203.0.113.7\n") << " 203.0.113.7\n";
        QTest::newRow("200 with an empty body") << 200 << QByteArray() << "";
        QTest::newRow("201 leaves it unknown") << 201 << QByteArray("203.0.113.7") << "<none>";
        QTest::newRow("404 leaves it unknown") << 404 << QByteArray("not found") << "<none>";
        QTest::newRow("500 leaves it unknown") << 500 << QByteArray("203.0.113.7") << "<none>";
    }
    void ipAddressLookUp() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, address);
        TestHttpServer server;
        QVERIFY(server.listen());
        server.on("GET", "/ip", TestHttpReply::raw(status, body, "text/plain"));
        capturedLog().clear();
        qInstallMessageHandler(captureLog);

        IpAddressLookup lookup(server.baseUrl() + "/ip");
        const std::optional<QString> found = awaitTask(lookup.lookUp());

        QCOMPARE(found.value_or(QStringLiteral("<none>")), address);
        // Exactly one request is sent, with no retry.
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest& request = server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        // A plain GET: none of the learning service's headers.
        QVERIFY(!request.hasHeader("x-api-key"));
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(request.body.isEmpty());
        // A reply with a status is no failure, whatever the status.
        QVERIFY2(capturedLog().filter("Error saat mendapatkan alamat IP: ").isEmpty(),
                 qPrintable(capturedLog().join('\n')));
    }

    void ipAddressLookUpFailureIsLogged() {
        capturedLog().clear();
        qInstallMessageHandler(captureLog);
        IpAddressLookup lookup(QStringLiteral("http://127.0.0.1:%1/ip").arg(closedPort()));
        QCOMPARE(awaitTask(lookup.lookUp()), std::nullopt);
        const QStringList errors = capturedLog().filter("Error saat mendapatkan alamat IP: ");
        QCOMPARE(errors.size(), 1);
        // The logged line must carry some error text after the prefix.
        QVERIFY(errors.first().size() >
                QStringLiteral("Error saat mendapatkan alamat IP: ").size());
    }

    void aLookUpWithoutAnswerEndsAtItsTimeLimit_data() {
        QTest::addColumn<bool>("connects");
        QTest::newRow("the request is taken but never answered") << true;
        QTest::newRow("the connection is never taken") << false;
    }
    void aLookUpWithoutAnswerEndsAtItsTimeLimit() {
        QFETCH(bool, connects);
        TestHttpServer server;
        QVERIFY(server.listen());
        server.on("GET", "/ip", TestHttpReply::never());
        UnresponsiveListener listener;
        QVERIFY(listener.open());
        // When connects is true, the server takes the request and never answers. When it is false,
        // the listener never accepts the connection.
        const QString url = (connects ? server.baseUrl() : listener.baseUrl()) + "/ip";
        capturedLog().clear();
        qInstallMessageHandler(captureLog);

        // A short limit stands in for the real one; nothing else ends the wait.
        IpAddressLookup lookup(url, std::chrono::milliseconds(200));
        QCOMPARE(awaitTask(lookup.lookUp()), std::nullopt);
        QCOMPARE(capturedLog().filter("Error saat mendapatkan alamat IP: ").size(), 1);
        // Only a taken connection leaves a recorded request.
        if (connects) {
            QCOMPARE(server.requests().size(), 1);
        }
    }

    void aLookUpUnderWayEndsWithTheLookup() {
        TestHttpServer server;
        QVERIFY(server.listen());
        server.on("GET", "/ip", TestHttpReply::never());
        auto lookup = std::make_unique<IpAddressLookup>(server.baseUrl() + "/ip");
        std::optional<std::optional<QString>> found;
        // The coroutine runs until lookUp suspends on the pending reply. The nested optional tells
        // "not ended yet" apart from "ended with no address".
        [](IpAddressLookup& from, std::optional<std::optional<QString>>& out) -> QCoro::Task<> {
            out = co_await from.lookUp();
        }(*lookup, found);
        QTRY_COMPARE(server.requests().size(), 1);
        QVERIFY(!found.has_value());
        // Ended as the lookup goes, with no event loop turning after it: no address.
        lookup.reset();
        QVERIFY(found.has_value());
        QCOMPARE(*found, std::nullopt);
    }

    void deviceInfoFromSystem() {
        const DeviceInfo info = DeviceInfo::current();
        QCOMPARE(info.computerName, QSysInfo::machineHostName());
        QCOMPARE(info.productName, QSysInfo::prettyProductName());
    }

    void deviceInfoSourceCanBeReplaced() {
        // Any function can replace the system source, and current() returns whatever it gives.
        DeviceInfo::setSource([] { return DeviceInfo{"DESKTOP-AB12", "Windows 11 Pro"}; });
        QCOMPARE(DeviceInfo::current(), (DeviceInfo{"DESKTOP-AB12", "Windows 11 Pro"}));
        DeviceInfo::setSource([]() -> DeviceInfo { throw std::runtime_error("no registry"); });
        // An exception from the source passes through current() unchanged.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DeviceInfo::current());
        // An empty function restores the system reading.
        DeviceInfo::setSource({});
        QCOMPARE(DeviceInfo::current(), DeviceInfo::fromSystem());
    }
};

QTEST_GUILESS_MAIN(MachineIdentityTest)
#include "tst_machine_identity.moc"
