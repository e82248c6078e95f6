#include "core/assets/image_loader.h"

#include <QBuffer>
#include <QCoroSignal>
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
    QImage image;
    for (;;) {
        const auto result = co_await qCoro(this, &ImageLoader::finished);
        if (std::get<0>(result) == address) {
            image = std::get<1>(result);
            break;
        }
    }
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
        Q_EMIT finished(address, image);
    });
}

} // namespace velora
