#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

namespace velora::test {

// A copy of the development service's demo data in a temporary folder, so that a test can
// replace one of its files before the service starts.
class DemoDataFolder {
public:
    // False when the copy could not be made.
    bool copyFrom(const QString& demoData) { return m_dir.isValid() && copy(demoData, path()); }

    QString path() const { return m_dir.path(); }

    bool writeList(const QString& fileName, const QJsonArray& records) const {
        QFile file(QDir(path()).filePath(fileName));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(QJsonDocument(records).toJson()) > 0;
    }

    QJsonArray readList(const QString& fileName) const {
        QFile file(QDir(path()).filePath(fileName));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).array()
                                              : QJsonArray();
    }

    // Edits the first record of the list `fileName` whose `key` reads `value`; false when no
    // record does or the list could not be written.
    bool editFirst(const QString& fileName, const QString& key, const QString& value,
                   const std::function<void(QJsonObject&)>& edit) const {
        QJsonArray records = readList(fileName);
        for (qsizetype i = 0; i < records.size(); ++i) {
            QJsonObject record = records.at(i).toObject();
            if (record.value(key).toString() == value) {
                edit(record);
                records[i] = record;
                return writeList(fileName, records);
            }
        }
        return false;
    }

private:
    static bool copy(const QString& from, const QString& to) {
        QDir().mkpath(to);
        for (const QFileInfo& entry :
             QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = QDir(to).filePath(entry.fileName());
            if (entry.isDir() ? !copy(entry.filePath(), target)
                              : !QFile::copy(entry.filePath(), target)) {
                return false;
            }
        }
        return true;
    }

    QTemporaryDir m_dir;
};

} // namespace velora::test
