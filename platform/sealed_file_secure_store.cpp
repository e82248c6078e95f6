/*
 * Keeps every key and value as one JSON object in a file whose bytes are sealed and unsealed by
 * the subclass. Each operation reads the file afresh under a file lock, so nothing is cached
 * between calls. Changes load, alter and save the whole object while holding that lock.
 */
#include "platform/sealed_file_secure_store.h"

#include "platform/file_update_lock.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace velora {

SealedFileSecureStore::SealedFileSecureStore(QString filePath)
    : m_filePath(std::move(filePath)) {}

QHash<QString, QString> SealedFileSecureStore::load() const {
    QFile file(m_filePath);
    // A missing file counts as an empty store, not a failure.
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw SecureStoreError("Cannot open the secure store: " + file.errorString().toStdString());
    }
    // Bytes that unseal to no JSON object give an empty object, and values that are not strings
    // become empty strings.
    const QJsonObject object = QJsonDocument::fromJson(unseal(file.readAll())).object();
    QHash<QString, QString> values;
    for (auto it = object.begin(); it != object.end(); ++it) {
        values.insert(it.key(), it.value().toString());
    }
    return values;
}

void SealedFileSecureStore::save(const QHash<QString, QString>& values) const {
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        object.insert(it.key(), it.value());
    }
    // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
    // the old file whole.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(seal(QJsonDocument(object).toJson(QJsonDocument::Compact))) < 0 ||
        !file.commit()) {
        throw SecureStoreError("Cannot write the secure store: " +
                               file.errorString().toStdString());
    }
}

QHash<QString, QString> SealedFileSecureStore::loadForChange() const {
    try {
        return load();
    } catch (const SecureStoreError&) {
        // A file that cannot be unsealed any more (another user, damage) is replaced, so the
        // store does not stay unusable.
        return {};
    }
}

template <typename Change> void SealedFileSecureStore::update(Change change) {
    const FileUpdateLock lock(m_filePath);
    if (!lock.isHeld()) {
        throw SecureStoreError("The secure store stays locked by another instance");
    }
    // A file that cannot be read is treated as empty here, so the save below overwrites it along
    // with every value it held.
    QHash<QString, QString> values = loadForChange();
    change(values);
    save(values);
}

QCoro::Task<std::optional<QString>> SealedFileSecureStore::read(QString key) {
    // Also while reading: Windows cannot replace a file that another process has open.
    const FileUpdateLock lock(m_filePath);
    if (!lock.isHeld()) {
        throw SecureStoreError("The secure store stays locked by another instance");
    }
    const QHash<QString, QString> values = load();
    const auto found = values.constFind(key);
    if (found == values.cend()) {
        co_return std::nullopt;
    }
    co_return *found;
}

QCoro::Task<> SealedFileSecureStore::write(QString key, QString value) {
    // The change runs synchronously before the task returns, inside this call where key and value
    // are still alive.
    update([&](QHash<QString, QString>& values) { values.insert(key, value); });
    co_return;
}

QCoro::Task<> SealedFileSecureStore::remove(QString key) {
    update([&](QHash<QString, QString>& values) { values.remove(key); });
    co_return;
}

} // namespace velora
