#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace velora::dev {

// The PNG pictures of one demo-data folder, read once at start. Pictures are looked up by
// file name in what was read, so a requested name never becomes a path.
class PictureFolder {
public:
    // `relativeDir` below the data folder; a missing folder holds no pictures.
    bool load(const QString& dataDir, const QString& relativeDir, QString* error);

    bool contains(const QString& fileName) const { return m_pictures.contains(fileName); }
    std::optional<QByteArray> picture(const QString& fileName) const;

private:
    QHash<QString, QByteArray> m_pictures;
};

} // namespace velora::dev
