/*
 * Reads every PNG file directly inside one folder below the data folder into memory. Later lookups
 * by exact file name are answered from that in-memory table. load empties the table first, so a
 * repeated load replaces the pictures rather than adding to them.
 */
#include "routes/picture_folder.h"

#include <QDir>
#include <QFile>

namespace velora::dev {

bool PictureFolder::load(const QString& dataDir, const QString& relativeDir, QString* error) {
    m_pictures.clear();
    const QDir folder(QDir(dataDir).filePath(relativeDir));
    if (!folder.exists()) {
        return true;
    }
    // Only plain files matching *.png are read, and the bare file name is the lookup key.
    const QStringList names = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        m_pictures.insert(name, file.readAll());
    }
    return true;
}

std::optional<QByteArray> PictureFolder::picture(const QString& fileName) const {
    const auto found = m_pictures.constFind(fileName);
    if (found == m_pictures.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace velora::dev
