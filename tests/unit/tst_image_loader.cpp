// The shared picture loader and the network picture control: one request per address, only
// http(s), failures as "no picture", and the newest address winning on screen.
#include "core/assets/image_loader.h"
#include "presentation/widgets/network_image.h"
#include "support/await_task.h"
#include "support/test_http_server.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace velora;
using namespace std::chrono_literals;

namespace {

// Encodes a solid-colour image as PNG bytes in memory, so the server returns real pictures whose
// size and first pixel the tests can check.
QByteArray pngOf(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sets how many distinct addresses are registered in initTestCase and loaded at once in the
// many-addresses test.
constexpr int kTogether = 12;

// Gives each index its own colour. Index 0 is (0, 0, 255) and index 11 is (220, 0, 35), so all
// twelve stay in range and differ.
QColor shadeOf(int i) {
    return QColor(20 * i, 0, 255 - 20 * i);
}

// Counts recorded requests whose path matches exactly. It proves that caching and shared loads
// send one request per address.
int requestsTo(const TestHttpServer& server, const QString& path) {
    int count = 0;
    for (const RecordedRequest& request : server.requests()) {
        count += request.path == path ? 1 : 0;
    }
    return count;
}

} // namespace

class ImageLoaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The routes are registered once for the whole class. The slow reply waits 300ms, so a second
    // load can join it while it is pending. The together replies wait 100ms each, so they finish
    // close together.
    void initTestCase() {
        QVERIFY(m_server.listen());
        m_server.on("GET", "/red.png",
                    TestHttpReply::raw(200, pngOf({4, 3}, Qt::red), "image/png"));
        m_server.on("GET", "/slow.png",
                    TestHttpReply::after(
                        300ms, TestHttpReply::raw(200, pngOf({2, 2}, Qt::blue), "image/png")));
        m_server.on("GET", "/text", TestHttpReply::raw(200, "not a picture", "text/plain"));
        for (int i = 0; i < kTogether; ++i) {
            m_server.on(
                "GET", QStringLiteral("/together-%1.png").arg(i),
                TestHttpReply::after(
                    100ms, TestHttpReply::raw(200, pngOf({1, 1}, shadeOf(i)), "image/png")));
        }
    }

    // Only the request log is cleared before each test; routes stay. Counts therefore see only the
    // current test's traffic.
    void init() { m_server.clearRequests(); }

    void loadsOncePerAddressAndKeepsThePicture() {
        // Each test gets a fresh cache folder, so a picture stored on disk by an earlier test
        // cannot hide a request.
        QTemporaryDir cacheFolder;
        ImageLoader loader(cacheFolder.path());
        const QUrl address(m_server.baseUrl() + QStringLiteral("/red.png"));
        QVERIFY(!loader.cached(address));

        const auto first = awaitTask(loader.load(address));
        QVERIFY(first);
        QCOMPARE(first->size(), QSize(4, 3));
        QCOMPARE(first->pixelColor(0, 0), QColor(Qt::red));

        // The second load is answered without the server, as the request count of 1 shows.
        const auto again = awaitTask(loader.load(address));
        QVERIFY(again);
        QCOMPARE(requestsTo(m_server, QStringLiteral("/red.png")), 1);
        QVERIFY(loader.cached(address));
    }

    void viewsAskingAtOnceShareOneRequest() {
        QTemporaryDir cacheFolder;
        ImageLoader loader(cacheFolder.path());
        const QUrl slow(m_server.baseUrl() + QStringLiteral("/slow.png"));
        const QUrl red(m_server.baseUrl() + QStringLiteral("/red.png"));
        // Both slow loads start before either is awaited, so the second must join the first
        // request. The red load, awaited first, shows that another address is not held behind the
        // pending one.
        auto first = loader.load(slow);
        auto second = loader.load(slow);
        auto other = loader.load(red);
        QVERIFY(awaitTask(std::move(other)));
        QCOMPARE(awaitTask(std::move(first))->size(), QSize(2, 2));
        QCOMPARE(awaitTask(std::move(second))->size(), QSize(2, 2));
        QCOMPARE(requestsTo(m_server, QStringLiteral("/slow.png")), 1);
    }

    // Replies that end close together each wake only the loads of their own address.
    void manyAddressesAtOnceEachGetTheirOwnPicture() {
        QTemporaryDir cacheFolder;
        ImageLoader loader(cacheFolder.path());
        std::vector<QCoro::Task<std::optional<QImage>>> loads;
        // Two loads per address are pushed in order, so load i belongs to address i / 2. For
        // example, loads 6 and 7 both expect shadeOf(3), which is (60, 0, 195).
        for (int i = 0; i < kTogether; ++i) {
            for (int view = 0; view < 2; ++view) {
                loads.push_back(loader.load(
                    QUrl(m_server.baseUrl() + QStringLiteral("/together-%1.png").arg(i))));
            }
        }
        for (std::size_t i = 0; i < loads.size(); ++i) {
            const auto image = awaitTask(std::move(loads[i]));
            QVERIFY(image);
            QCOMPARE(image->pixelColor(0, 0), shadeOf(static_cast<int>(i / 2)));
        }
    }

    // Rows marked false are rejected before any request. Only the empty address and non-http
    // addresses reach that branch, and the server log stays empty for them.
    void failuresGiveNoPicture_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("reachesTheServer");
        QTest::newRow("not found") << QStringLiteral("{base}/missing.png") << true;
        QTest::newRow("not a picture") << QStringLiteral("{base}/text") << true;
        QTest::newRow("local file") << QStringLiteral("file:///etc/hostname") << false;
        QTest::newRow("bare path") << QStringLiteral("/etc/hostname") << false;
        QTest::newRow("data address") << QStringLiteral("data:image/png;base64,AAAA") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void failuresGiveNoPicture() {
        QFETCH(QString, address);
        QFETCH(bool, reachesTheServer);
        QTemporaryDir cacheFolder;
        ImageLoader loader(cacheFolder.path());
        // The base address is known only after listen(), so it is filled in here.
        address.replace(QStringLiteral("{base}"), m_server.baseUrl());
        QVERIFY(!awaitTask(loader.load(QUrl(address))));
        QCOMPARE(!m_server.requests().isEmpty(), reachesTheServer);
    }

    // Pictures from a host that never answers end as failures after the time limit, and a good
    // picture asked for after them still loads: only a few requests go to one host at a time,
    // the rest wait unsent, with no time limit running.
    void aSilentHostNeverStarvesLaterPictures() {
        QTemporaryDir cacheFolder;
        ImageLoader loader(cacheFolder.path());
        // A short limit keeps the six silent loads from holding the test long.
        loader.setTimeLimit(300ms);
        std::vector<QCoro::Task<std::optional<QImage>>> silent;
        for (int i = 0; i < 6; ++i) {
            const QString path = QStringLiteral("/silent-%1.png").arg(i);
            m_server.on("GET", path, TestHttpReply::never());
            silent.push_back(loader.load(QUrl(m_server.baseUrl() + path)));
        }
        auto good = loader.load(QUrl(m_server.baseUrl() + QStringLiteral("/red.png")));
        // Both counts are read right after the load calls return. Of the seven loads to one host,
        // kMaxRequestsPerHost are sent and the rest wait unsent.
        QCOMPARE(loader.requestsUnderWay(), ImageLoader::kMaxRequestsPerHost);
        QCOMPARE(loader.requestsWaiting(), 7 - ImageLoader::kMaxRequestsPerHost);

        const auto picture = awaitTask(std::move(good));
        QVERIFY(picture);
        QCOMPARE(picture->pixelColor(0, 0), QColor(Qt::red));
        for (auto& load : silent) {
            QVERIFY(!awaitTask(std::move(load)));
        }
        // Once every load has ended, both counters return to zero, so no slot stays taken.
        QCOMPARE(loader.requestsUnderWay(), 0);
        QCOMPARE(loader.requestsWaiting(), 0);
    }

    // The time limit counts from the moment a request is sent: pictures that wait their turn
    // behind slow ones still get their whole time.
    void waitingPicturesGetTheirWholeTime() {
        QTemporaryDir cacheFolder;
        ImageLoader loader(cacheFolder.path());
        loader.setTimeLimit(1500ms);
        // Three rounds of kMaxRequestsPerHost replies, each taking 600ms. The last round is sent
        // about 1200ms in and ends about 1800ms in. That is past 1500ms from load(), so the test
        // passes only if time counts from sending.
        const int count = 3 * ImageLoader::kMaxRequestsPerHost;
        std::vector<QCoro::Task<std::optional<QImage>>> loads;
        for (int i = 0; i < count; ++i) {
            const QString path = QStringLiteral("/turn-%1.png").arg(i);
            m_server.on("GET", path,
                        TestHttpReply::after(
                            600ms, TestHttpReply::raw(200, pngOf({1, 1}, Qt::green), "image/png")));
            loads.push_back(loader.load(QUrl(m_server.baseUrl() + path)));
        }
        for (auto& load : loads) {
            QVERIFY(awaitTask(std::move(load)));
        }
    }

    void networkImageShowsTheNewestAddress() {
        NetworkImage view;
        view.resize(40, 40);
        QSignalSpy states(&view, &NetworkImage::stateChanged);
        // The finished signal of the shared loader shows when the late slow reply has been
        // handled.
        QSignalSpy loads(&ImageLoader::shared(), &ImageLoader::finished);
        // The memory cache is cleared so that pictures kept by earlier tests cannot make the slow
        // address finish at once.
        ImageLoader::shared().clearMemory();
        const QUrl slow(m_server.baseUrl() + QStringLiteral("/slow.png"));
        view.setAddress(slow.toString());
        QCOMPARE(view.state(), NetworkImage::State::Loading);
        // Another address while the first is still on its way: the late reply must not win.
        view.setAddress(m_server.baseUrl() + QStringLiteral("/red.png"));
        QTRY_COMPARE(view.state(), NetworkImage::State::Loaded);
        QCOMPARE(view.image().pixelColor(0, 0), QColor(Qt::red));
        // The state-change count after the red picture shows must not grow when the slow reply
        // lands.
        const qsizetype changesSoFar = states.count();
        // The late reply arrives and is handled.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(loads.cbegin(), loads.cend(),
                                             [&slow](const QList<QVariant>& load) {
                                                 return load.at(0).toUrl() == slow;
                                             }),
                                 20000);
        // Posted events queued by that finish are delivered now, so any handling in the view runs
        // before the checks.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(view.image().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(states.count(), changesSoFar);
    }

    void networkImageWithoutPictureFails() {
        NetworkImage view;
        view.setFallbackAsset(QStringLiteral("assets/images/network_error.png"));
        // Having no address at all fails at once, without entering Loading.
        view.setAddress(std::nullopt);
        QCOMPARE(view.state(), NetworkImage::State::Failed);
        view.setAddress(m_server.baseUrl() + QStringLiteral("/missing.png"));
        QCOMPARE(view.state(), NetworkImage::State::Loading);
        QTRY_COMPARE(view.state(), NetworkImage::State::Failed);
        // A failed load leaves the image null even though a fallback asset is set.
        QVERIFY(view.image().isNull());
    }

private:
    // One server serves the whole class. It listens from initTestCase, and only its request log is
    // reset between tests.
    TestHttpServer m_server;
};

QTEST_MAIN(ImageLoaderTest)
#include "tst_image_loader.moc"
