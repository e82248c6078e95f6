#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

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
