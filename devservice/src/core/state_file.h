#pragma once

#include <QList>
#include <QString>

namespace velora::dev {

class PersistentStore;

// Keeps the stores it is given in one JSON file, one section per store, rewritten atomically
// after each change. Without a path it does nothing.
class StateFile {
public:
    void setPath(const QString& path);
    QString path() const { return m_path; }

    void addStore(PersistentStore* store);

    // Restores the sections found in an existing file. A missing file is not an error;
    // an unreadable one is, so that accounts are never silently replaced.
    bool load(QString* error);
    bool save(QString* error = nullptr) const;

private:
    QString m_path;
    QList<PersistentStore*> m_stores;
};

} // namespace velora::dev
