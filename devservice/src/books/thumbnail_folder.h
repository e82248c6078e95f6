#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace velora::dev {

// The book and category pictures of the demo data, read into memory once. Only names found in
// the folder are ever served, so no request can reach another file.
class ThumbnailFolder {
public:
    bool load(const QString& folder, QString* error);

    bool contains(const QString& fileName) const { return m_files.contains(fileName); }
    std::optional<QByteArray> file(const QString& fileName) const;

private:
    QHash<QString, QByteArray> m_files;
};

} // namespace velora::dev
