#include "core/assets/image_loader.h"

#include "core/diagnostics/log_categories.h"
#include "core/network/web_address.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTimer>

#include <coroutine>
#include <utility>
#include <vector>

namespace velora {

namespace {

// Decoded pictures kept in memory, counted in kilobytes.
constexpr int kMemoryBudgetKiB = 64 * 1024;

int costOf(const QImage& image) {
    return std::max<int>(1, static_cast<int>(image.sizeInBytes() / 1024));
}

QImage decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

// The waiters of one address. Each is resumed once, on a later turn of the event loop, with the
// picture (null when it failed). Waiting on the loader's own signal in a loop is not safe: two
// replies that land before a waiter runs would resume it twice.
struct ImageLoader::PendingLoad {
    std::vector<std::coroutine_handle<>> waiters;
    std::optional<QImage> result;
};

struct ImageLoader::PendingLoadAwaiter {
    std::shared_ptr<PendingLoad> pending;
    bool await_ready() const noexcept { return pending->result.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) { pending->waiters.push_back(waiter); }
    QImage await_resume() const { return *pending->result; }
};

ImageLoader::ImageLoader(const QString& diskCacheFolder, QObject* parent)
    : QObject(parent)
    , m_memory(kMemoryBudgetKiB) {
    auto* diskCache = new QNetworkDiskCache(&m_network);
    diskCache->setCacheDirectory(diskCacheFolder);
    m_network.setCache(diskCache);
}

ImageLoader::~ImageLoader() {
    // Loads still awaited end without a picture, now: left waiting, their callers would never
    // finish. Each caller checks that its own object still stands.
    for (const std::shared_ptr<PendingLoad>& pending : std::exchange(m_pending, {})) {
        pending->result = QImage();
        for (std::coroutine_handle<> waiter : std::exchange(pending->waiters, {})) {
            waiter.resume();
        }
    }
    resumeFinishedWaiters();
}

QString ImageLoader::defaultCacheFolder() {
    // The user's own cache folder: a fixed name in the shared temporary folder could be made
    // first by another local user.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("velora_image_cache"));
}

namespace {

ImageLoader*& sharedLoader() {
    static ImageLoader* loader = nullptr;
    return loader;
}

void releaseSharedLoader() {
    delete std::exchange(sharedLoader(), nullptr);
}

} // namespace

ImageLoader& ImageLoader::shared() {
    ImageLoader*& loader = sharedLoader();
    if (!loader) {
        loader = new ImageLoader(defaultCacheFolder());
        if (QCoreApplication::instance()) {
            // An access manager outliving the application leaves its network thread handling
            // its connections' timers with no application: the loader goes while it stands.
            qAddPostRoutine(releaseSharedLoader);
        }
    }
    return *loader;
}

bool ImageLoader::isLoadable(const QUrl& address) {
    return WebAddress::isFetchable(address);
}

std::optional<QImage> ImageLoader::cached(const QUrl& address) const {
    if (const QImage* image = m_memory.object(address)) {
        return *image;
    }
    return std::nullopt;
}

void ImageLoader::clearMemory() {
    m_memory.clear();
}

QCoro::Task<std::optional<QImage>> ImageLoader::load(QUrl address) {
    if (!isLoadable(address)) {
        co_return std::nullopt;
    }
    if (auto image = cached(address)) {
        co_return image;
    }
    std::shared_ptr<PendingLoad> pending = m_pending.value(address);
    if (!pending) {
        pending = std::make_shared<PendingLoad>();
        m_pending.insert(address, pending);
        enqueue(address);
    }
    PendingLoadAwaiter awaiter{pending};
    const QImage image = co_await awaiter;
    if (image.isNull()) {
        co_return std::nullopt;
    }
    co_return image;
}

QString ImageLoader::hostOf(const QUrl& address) {
    return address.host().toLower() + QLatin1Char(':') + QString::number(address.port(-1));
}

int ImageLoader::requestsUnderWay() const {
    int count = 0;
    for (int n : m_underWay) {
        count += n;
    }
    return count;
}

int ImageLoader::requestsWaiting() const {
    int count = 0;
    for (const std::deque<QUrl>& queue : m_waiting) {
        count += static_cast<int>(queue.size());
    }
    return count;
}

void ImageLoader::enqueue(const QUrl& address) {
    const QString host = hostOf(address);
    m_waiting[host].push_back(address);
    sendWaiting(host);
}

void ImageLoader::sendWaiting(const QString& host) {
    auto queue = m_waiting.find(host);
    while (queue != m_waiting.end() && !queue->empty() &&
           m_underWay.value(host) < kMaxRequestsPerHost) {
        const QUrl address = queue->front();
        queue->pop_front();
        ++m_underWay[host];
        fetch(address);
    }
    if (queue != m_waiting.end() && queue->empty()) {
        m_waiting.erase(queue);
    }
}

void ImageLoader::fetch(const QUrl& address) {
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network.get(request);
    // Runs from the moment the request is sent, and again from each sign of life of the reply.
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    limit->setInterval(m_timeLimit);
    auto timedOut = std::make_shared<bool>(false);
    connect(limit, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    limit->start();
    connect(reply, &QNetworkReply::metaDataChanged, limit, qOverload<>(&QTimer::start));
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, limit](qint64 received, qint64) {
                limit->start();
                if (received > kMaxImageBytes) {
                    reply->abort();
                }
            });
    connect(reply, &QNetworkReply::finished, this, [this, reply, address, timedOut] {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError) {
            image = decode(reply->readAll());
        } else {
            qCInfo(lcUi).noquote() << "Picture not loaded:" << address.toDisplayString()
                                   << (*timedOut ? QStringLiteral("no answer within the time limit")
                                                 : reply->errorString());
        }
        const QString host = hostOf(address);
        if (--m_underWay[host] <= 0) {
            m_underWay.remove(host);
        }
        finish(address, image);
        sendWaiting(host);
    });
}

void ImageLoader::finish(const QUrl& address, const QImage& image) {
    if (!image.isNull()) {
        m_memory.insert(address, new QImage(image), costOf(image));
    }
    if (std::shared_ptr<PendingLoad> pending = m_pending.take(address)) {
        pending->result = image;
        if (m_finishedWaiters.empty() && !pending->waiters.empty()) {
            QMetaObject::invokeMethod(
                this, [this] { resumeFinishedWaiters(); }, Qt::QueuedConnection);
        }
        for (std::coroutine_handle<> waiter : std::exchange(pending->waiters, {})) {
            m_finishedWaiters.push_back(waiter);
        }
    }
    Q_EMIT finished(address, image);
}

void ImageLoader::resumeFinishedWaiters() {
    for (std::coroutine_handle<> waiter : std::exchange(m_finishedWaiters, {})) {
        waiter.resume();
    }
}

} // namespace velora
