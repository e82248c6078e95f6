#pragma once

#include <QString>

namespace velora {

// Where the module's assets lie: "assets/images/x.png" resolves below this folder.
class AssetPaths {
public:
    // The folder that holds "assets/..." and ".env". Set by the entry from what the engine says;
    // VELORA_ASSET_DIR overrides it, and the build folder is the last default.
    static void setRoot(const QString& folder);
    static QString root();
    // Full file path of an asset named as the screens name it ("assets/logos/logo.png").
    static QString resolve(const QString& assetName);
};

} // namespace velora
