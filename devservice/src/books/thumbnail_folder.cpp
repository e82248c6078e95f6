/*
 * Reads every .png file directly inside the folder into memory and serves the bytes by exact file
 * name. load fills a local map and swaps it in only after every file was read, so a failed load
 * keeps the pictures already held.
 */
#include "books/thumbnail_folder.h"

#include <QDir>
#include <QFile>

namespace velora::dev {

bool ThumbnailFolder::load(const QString& folder, QString* error) {
    const QDir dir(folder);
    if (!dir.exists()) {
        *error = QStringLiteral("missing picture folder %1").arg(folder);
        return false;
    }
    QHash<QString, QByteArray> files;
    // Not recursive: only regular files in the folder itself that match the pattern.
    for (const QString& name : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        files.insert(name, file.readAll());
    }
    m_files = files;
    return true;
}

std::optional<QByteArray> ThumbnailFolder::file(const QString& fileName) const {
    const auto found = m_files.constFind(fileName);
    if (found == m_files.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace velora::dev
