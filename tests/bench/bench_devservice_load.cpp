// Development-service load benchmark: starts the velora_devservice program and, in each round,
// opens 200 connections at once. 20 of them sign in with a wrong password (a full password
// hash each); the other 180 ask for the major list. Prints the median and the 95th percentile
// of the replies of the 180 over all rounds, beside a round of the 180 alone.
// Usage: bench_devservice_load [velora_devservice program] [rounds]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kClients = 200;
constexpr int kWrongPasswordClients = 20;
constexpr int kWaitMs = 300000;
const QByteArray kApiKey = QByteArrayLiteral("velora-dev-key");

// A benchmark stopped half-way must not leave the service running.
QProcess* g_service = nullptr;

[[noreturn]] void stop(const char* why) {
    std::fprintf(stderr, "bench_devservice_load: %s\n", why);
    if (g_service) {
        g_service->kill();
        g_service->waitForFinished();
    }
    std::exit(1);
}

QByteArray majorListRequest() {
    return QByteArrayLiteral("GET /api/major/list HTTP/1.1\r\nHost: 127.0.0.1\r\nx-api-key: ") +
           kApiKey + QByteArrayLiteral("\r\n\r\n");
}

QByteArray wrongPasswordRequest() {
    const QByteArray body = QByteArrayLiteral(
        R"({"email":"mahasiswa@velora.id","password":"salah-sekali","device_name":"BENCH",)"
        R"("device_type":"Linux","ip_address":"127.0.0.1","with_token":"true"})");
    return QByteArrayLiteral("POST /api/auth/login/email HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                             "Content-Type: application/json\r\nx-api-key: ") +
           kApiKey + QByteArrayLiteral("\r\nContent-Length: ") + QByteArray::number(body.size()) +
           QByteArrayLiteral("\r\n\r\n") + body;
}

// One connection sending one request; done once the whole reply (by its Content-Length) is in.
class Client {
public:
    Client(quint16 port, QByteArray request)
        : m_request(std::move(request)) {
        QObject::connect(&m_socket, &QTcpSocket::connected, [this] {
            m_clock.start();
            m_socket.write(m_request);
        });
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { read(); });
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }

    bool done() const { return m_elapsedMs >= 0; }
    double elapsedMs() const { return m_elapsedMs; }

private:
    void read() {
        m_reply += m_socket.readAll();
        const qsizetype headEnd = m_reply.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        static const QRegularExpression length(QStringLiteral("(?i)content-length:\\s*(\\d+)"));
        const auto match = length.match(QString::fromLatin1(m_reply.left(headEnd)));
        if (match.hasMatch() && m_reply.size() - headEnd - 4 >= match.captured(1).toLongLong()) {
            m_elapsedMs = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
            m_socket.close();
        }
    }

    QTcpSocket m_socket;
    QByteArray m_request;
    QByteArray m_reply;
    QElapsedTimer m_clock;
    double m_elapsedMs = -1;
};

// Whether client `index` of a round signs in; the sign-ins are spread among the others, as
// they would come in.
bool signsIn(int index) {
    return index % (kClients / kWrongPasswordClients) == 0;
}

// The reply times of the major-list clients of one round, with or without the sign-ins.
std::vector<double> round(quint16 port, bool withSignIns) {
    std::vector<std::unique_ptr<Client>> lists;
    std::vector<std::unique_ptr<Client>> signIns;
    for (int i = 0; i < kClients; ++i) {
        if (!signsIn(i)) {
            lists.push_back(std::make_unique<Client>(port, majorListRequest()));
        } else if (withSignIns) {
            signIns.push_back(std::make_unique<Client>(port, wrongPasswordRequest()));
        }
    }
    const auto allDone = [&lists, &signIns] {
        const auto done = [](const auto& client) { return client->done(); };
        return std::all_of(lists.cbegin(), lists.cend(), done) &&
               std::all_of(signIns.cbegin(), signIns.cend(), done);
    };
    if (!QTest::qWaitFor(allDone, kWaitMs)) {
        stop("a reply did not come");
    }
    std::vector<double> times;
    for (const auto& client : lists) {
        times.push_back(client->elapsedMs());
    }
    return times;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values.at(index);
}

void print(const char* what, const std::vector<double>& times) {
    std::printf("%-44s median %8.1f ms  p95 %8.1f ms  max %8.1f ms  (%zu replies)\n", what,
                percentile(times, 0.5), percentile(times, 0.95), percentile(times, 1.0),
                times.size());
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString program = args.value(1, QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/velora_devservice"));
    const int rounds = args.value(2, QStringLiteral("3")).toInt();
    if (!QFileInfo(program).isExecutable() || rounds < 1) {
        stop("usage: bench_devservice_load [velora_devservice program] [rounds]");
    }

    QProcess service;
    g_service = &service;
    // Its request log is not part of the figures.
    service.setStandardErrorFile(QProcess::nullDevice());
    service.start(program, {QStringLiteral("--port"), QStringLiteral("0")});
    static const QRegularExpression address(QStringLiteral("http://127.0.0.1:(\\d+)/api/"));
    QByteArray welcome;
    quint16 port = 0;
    const bool listening = QTest::qWaitFor(
        [&] {
            welcome += service.readAllStandardOutput();
            const auto match = address.match(QString::fromUtf8(welcome));
            port = match.hasMatch() ? static_cast<quint16>(match.captured(1).toUInt()) : 0;
            return port != 0;
        },
        60000);
    if (!listening) {
        stop("the service did not start");
    }
    QObject::connect(&service, &QProcess::readyReadStandardOutput,
                     [&service] { service.readAllStandardOutput(); });

    print("180 major lists alone:", round(port, false));
    std::vector<double> loaded;
    for (int i = 0; i < rounds; ++i) {
        const std::vector<double> times = round(port, true);
        loaded.insert(loaded.end(), times.cbegin(), times.cend());
    }
    print("180 major lists among 20 wrong passwords:", loaded);

    service.terminate();
    service.waitForFinished();
    return 0;
}
