/*
 * Picks the assets folder by priority: a non-empty VELORA_ASSET_DIR, then the folder given to
 * setRoot, then the build-time default; resolve joins names below it.
 */
#include "core/assets/asset_paths.h"

#include <QDir>

namespace velora {

namespace {
QString& configuredRoot() {
    static QString root;
    return root;
}
} // namespace

void AssetPaths::setRoot(const QString& folder) {
    configuredRoot() = folder;
}

QString AssetPaths::root() {
    // Read on every call, so a change to the variable takes effect at once.
    QString fromEnvironment = qEnvironmentVariable("VELORA_ASSET_DIR");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    if (!configuredRoot().isEmpty()) {
        return configuredRoot();
    }
    return QStringLiteral(VELORA_DEFAULT_ASSET_DIR);
}

QString AssetPaths::resolve(const QString& assetName) {
    return QDir(root()).filePath(assetName);
}

} // namespace velora
