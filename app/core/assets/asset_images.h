#pragma once

#include <QPixmap>
#include <QString>

namespace velora {

// Pictures shipped with the module, decoded once and kept in the image cache.
class AssetImages {
public:
    // The picture of an asset ("assets/icons/email.png"); null when it cannot be read.
    static QPixmap pixmap(const QString& assetName);
    // Decodes the picture into the cache now.
    static void precache(const QString& assetName);
    static bool isCached(const QString& assetName);
};

} // namespace velora
