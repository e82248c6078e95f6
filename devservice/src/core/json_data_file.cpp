/*
 * Opens a file under the data folder, parses it as JSON and returns its top-level list. An
 * unreadable file, a parse error or a document that is not a list each give nullopt and a message
 * naming the full path.
 */
#include "core/json_data_file.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace velora::dev {

std::optional<QJsonArray> JsonDataFile::readList(const QString& dataDir, const QString& fileName,
                                                 QString* error) {
    const QString path = QDir(dataDir).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: %2 at offset %3")
                     .arg(path, parseError.errorString())
                     .arg(parseError.offset);
        return std::nullopt;
    }
    if (!document.isArray()) {
        *error = QStringLiteral("%1 must hold a JSON list").arg(path);
        return std::nullopt;
    }
    return document.array();
}

} // namespace velora::dev
