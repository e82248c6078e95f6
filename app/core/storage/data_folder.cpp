/*
 * Picks the data folder: the setOverride value if it is non-empty, else VELORA_DATA_DIR, else
 * com.velora/velora_apps under the generic data location.
 */
#include "core/storage/data_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace velora {

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString DataFolder::path() {
    QString folder = overrideFolder();
    if (folder.isEmpty()) {
        folder = qEnvironmentVariable("VELORA_DATA_DIR");
    }
    if (folder.isEmpty()) {
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                     .filePath(QStringLiteral("com.velora/velora_apps"));
    }
    // The folder is created on every call, so callers can write into the returned path at once; a
    // failed mkpath goes unreported.
    QDir().mkpath(folder);
    return folder;
}

void DataFolder::setOverride(const QString& folder) {
    overrideFolder() = folder;
}

} // namespace velora
