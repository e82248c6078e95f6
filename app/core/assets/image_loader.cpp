#include "core/assets/image_loader.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>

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

// Suspends a load until the reply of its address has ended.
class ImageLoader::ReplyAwaiter {
public:
    ReplyAwaiter(ImageLoader& loader, QUrl address)
        : m_loader(loader)
        , m_address(std::move(address)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> coroutine) {
        m_loader.m_waiters[m_address].append(Waiter{coroutine, &m_image});
    }
    QImage await_resume() { return std::move(m_image); }

private:
    ImageLoader& m_loader;
    QUrl m_address;
    QImage m_image;
};

ImageLoader::ImageLoader(const QString& diskCacheFolder, QObject* parent)
    : QObject(parent)
    , m_memory(kMemoryBudgetKiB) {
    auto* diskCache = new QNetworkDiskCache(&m_network);
    diskCache->setCacheDirectory(diskCacheFolder);
    m_network.setCache(diskCache);
}

ImageLoader::~ImageLoader() = default;

ImageLoader& ImageLoader::shared() {
    static ImageLoader* loader =
        new ImageLoader(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                            .filePath(QStringLiteral("velora_image_cache")));
    return *loader;
}

bool ImageLoader::isLoadable(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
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
    if (!m_inFlight.contains(address)) {
        m_inFlight.insert(address);
        fetch(address);
    }
    ReplyAwaiter reply(*this, address);
    const QImage image = co_await reply;
    if (image.isNull()) {
        co_return std::nullopt;
    }
    co_return image;
}

void ImageLoader::fetch(const QUrl& address) {
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network.get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxImageBytes) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, address] {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError) {
            image = decode(reply->readAll());
        } else {
            qInfo().noquote() << "Picture not loaded:" << address.toDisplayString()
                              << reply->errorString();
        }
        if (!image.isNull()) {
            m_memory.insert(address, new QImage(image), costOf(image));
        }
        m_inFlight.remove(address);
        const QList<Waiter> waiters = m_waiters.take(address);
        Q_EMIT finished(address, image);
        // Resumed from the event loop, not from inside the reply's own signal.
        QMetaObject::invokeMethod(
            this,
            [waiters, image] {
                for (const Waiter& waiter : waiters) {
                    *waiter.image = image;
                    waiter.coroutine.resume();
                }
            },
            Qt::QueuedConnection);
    });
}

} // namespace velora
