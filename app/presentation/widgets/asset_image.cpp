/*
 * Loads asset pictures through QPixmapCache under a "velora-asset:" key. Scaled copies are cached
 * under the same key with the device height appended.
 */
#include "presentation/widgets/asset_image.h"

#include "core/assets/asset_paths.h"

#include <QDebug>
#include <QPixmapCache>

namespace velora {

QPixmap AssetImage::load(const QString& assetName) {
    const QString key = QStringLiteral("velora-asset:") + assetName;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    // Failed loads are not cached, so every later call tries the file again and warns again.
    if (!pixmap.load(AssetPaths::resolve(assetName))) {
        qWarning().noquote() << "Asset image not found:" << assetName;
        return {};
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap AssetImage::scaledToHeight(const QString& assetName, int height, qreal devicePixelRatio) {
    const QPixmap source = load(assetName);
    if (source.isNull() || height <= 0) {
        return {};
    }
    // The key uses device pixels, at least 1: 100 logical pixels at ratio 1.5 give 150. The same
    // height on screens with different ratios therefore gets separate cache entries.
    const int deviceHeight = qMax(1, qRound(height * devicePixelRatio));
    const QString key = QStringLiteral("velora-asset:%1@%2").arg(assetName).arg(deviceHeight);
    QPixmap scaled;
    if (QPixmapCache::find(key, &scaled)) {
        return scaled;
    }
    scaled = source.scaledToHeight(deviceHeight, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, scaled);
    return scaled;
}

} // namespace velora
