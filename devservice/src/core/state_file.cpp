/*
 * Persists the registered stores as one JSON object holding a version field and one section per
 * store, keyed by each store's section name. addStore registers a store and connects its changed
 * signal to a full save, so every change rewrites the whole file. load reads an existing file and
 * hands each section present to its store, stopping at the first failure. save writes through
 * QSaveFile, so a failed write leaves the previous file in place. With an empty path, both load
 * and save succeed without touching the disk.
 */
#include "core/state_file.h"

#include "core/persistent_store.h"
#include "core/service_log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace velora::dev {

namespace {
constexpr int kFormatVersion = 1;
}

void StateFile::setPath(const QString& path) {
    m_path = path;
}

void StateFile::addStore(PersistentStore* store) {
    m_stores.append(store);
    // The store is the connection's context object, so this lambda stops firing once that store is
    // destroyed; a failed save is only logged and leaves the store's change in memory.
    QObject::connect(store, &PersistentStore::changed, store, [this] {
        QString error;
        if (!save(&error)) {
            qCWarning(lcService).noquote() << "Could not write the state file:" << error;
        }
    });
}

bool StateFile::load(QString* error) {
    // A missing file counts as success and leaves every store with what it already holds.
    if (m_path.isEmpty() || !QFile::exists(m_path)) {
        return true;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(m_path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Text that does not parse and valid JSON of another shape, such as an array, are both refused
    // here.
    if (!document.isObject()) {
        *error =
            QStringLiteral("%1 is not a JSON object (%2)").arg(m_path, parseError.errorString());
        return false;
    }
    const QJsonObject root = document.object();
    // A missing or non-numeric version reads as 0 and is refused like any other mismatch.
    if (root.value(QStringLiteral("version")).toInt() != kFormatVersion) {
        *error = QStringLiteral("%1 has an unknown format version").arg(m_path);
        return false;
    }
    // Stores are restored in registration order, and the first failing section stops the load, so
    // earlier stores may already hold restored data.
    for (PersistentStore* store : std::as_const(m_stores)) {
        const QJsonValue section = root.value(store->sectionName());
        if (section.isUndefined()) {
            continue;
        }
        QString sectionError;
        if (!store->restoreState(section, &sectionError)) {
            *error = QStringLiteral("%1, section \"%2\": %3")
                         .arg(m_path, store->sectionName(), sectionError);
            return false;
        }
    }
    return true;
}

bool StateFile::save(QString* error) const {
    if (m_path.isEmpty()) {
        return true;
    }
    // Every save rebuilds the whole file from all stores, not just the one that changed.
    QJsonObject root{{QStringLiteral("version"), kFormatVersion}};
    for (const PersistentStore* store : m_stores) {
        root.insert(store->sectionName(), store->saveState());
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // commit replaces the target only when every write succeeded; otherwise the previous file
    // stays as it was.
    if (!file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

} // namespace velora::dev
