#pragma once

#include <QPixmap>
#include <QString>

namespace velora {

// Pictures shipped with the module, named as the screens name them ("assets/icons/x.png").
// Loaded once through the pixmap cache; a missing file gives a null pixmap.
class AssetImage {
public:
    static QPixmap load(const QString& assetName);
    // Puts the picture into the cache ahead of its first use.
    static void precache(const QString& assetName) { load(assetName); }
    // The picture scaled smoothly to `height` logical pixels (aspect kept) for a screen of
    // `devicePixelRatio`.
    static QPixmap scaledToHeight(const QString& assetName, int height, qreal devicePixelRatio);
};

} // namespace velora
