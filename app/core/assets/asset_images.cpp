/*
 * Loads asset pictures from their resolved path and keeps them in Qt's global pixmap cache under
 * "asset:"-prefixed keys; precache goes through pixmap, isCached only looks.
 */
#include "core/assets/asset_images.h"

#include "core/assets/asset_paths.h"

#include <QPixmapCache>

namespace velora {

namespace {
QString cacheKey(const QString& assetName) {
    return QStringLiteral("asset:") + assetName;
}
} // namespace

QPixmap AssetImages::pixmap(const QString& assetName) {
    QPixmap picture;
    if (QPixmapCache::find(cacheKey(assetName), &picture)) {
        return picture;
    }
    picture.load(AssetPaths::resolve(assetName));
    // Failed loads are not cached, so every later call tries the file again.
    if (!picture.isNull()) {
        QPixmapCache::insert(cacheKey(assetName), picture);
    }
    return picture;
}

void AssetImages::precache(const QString& assetName) {
    pixmap(assetName);
}

bool AssetImages::isCached(const QString& assetName) {
    QPixmap picture;
    return QPixmapCache::find(cacheKey(assetName), &picture);
}

} // namespace velora
