#pragma once

#include <QJsonArray>
#include <QString>

#include <optional>

namespace velora::dev {

// Reads a demo-data file: a JSON list of records under the data folder.
class JsonDataFile {
public:
    static std::optional<QJsonArray> readList(const QString& dataDir, const QString& fileName,
                                              QString* error);
};

} // namespace velora::dev
