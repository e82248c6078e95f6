#ifdef _WIN32

#include "platform/secure_store_dpapi.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

// clang-format off
#include <windows.h>
#include <dpapi.h>
// clang-format on

namespace velora {

namespace {

// Encrypts or decrypts for the current Windows user; the key never leaves the system.
QByteArray protect(const QByteArray& plain) {
    DATA_BLOB in{static_cast<DWORD>(plain.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(plain.constData()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, L"velora", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out)) {
        throw SecureStoreError("CryptProtectData failed: " + std::to_string(GetLastError()));
    }
    QByteArray sealed(reinterpret_cast<const char*>(out.pbData), static_cast<int>(out.cbData));
    LocalFree(out.pbData);
    return sealed;
}

QByteArray unprotect(const QByteArray& sealed) {
    DATA_BLOB in{static_cast<DWORD>(sealed.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(sealed.constData()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out)) {
        throw SecureStoreError("CryptUnprotectData failed: " + std::to_string(GetLastError()));
    }
    QByteArray plain(reinterpret_cast<const char*>(out.pbData), static_cast<int>(out.cbData));
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return plain;
}

} // namespace

DpapiFileSecureStore::DpapiFileSecureStore(QString filePath)
    : m_filePath(std::move(filePath)) {}

QHash<QString, QString> DpapiFileSecureStore::load() const {
    QFile file(m_filePath);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw SecureStoreError("Cannot open the secure store: " + file.errorString().toStdString());
    }
    const QJsonObject object = QJsonDocument::fromJson(unprotect(file.readAll())).object();
    QHash<QString, QString> values;
    for (auto it = object.begin(); it != object.end(); ++it) {
        values.insert(it.key(), it.value().toString());
    }
    return values;
}

void DpapiFileSecureStore::save(const QHash<QString, QString>& values) const {
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        object.insert(it.key(), it.value());
    }
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(protect(QJsonDocument(object).toJson(QJsonDocument::Compact))) < 0 ||
        !file.commit()) {
        throw SecureStoreError("Cannot write the secure store: " +
                               file.errorString().toStdString());
    }
}

QCoro::Task<std::optional<QString>> DpapiFileSecureStore::read(QString key) {
    const QHash<QString, QString> values = load();
    const auto found = values.constFind(key);
    if (found == values.cend()) {
        co_return std::nullopt;
    }
    co_return *found;
}

QHash<QString, QString> DpapiFileSecureStore::loadForChange() const {
    try {
        return load();
    } catch (const SecureStoreError&) {
        // A file that cannot be decrypted any more (another user, damage) is replaced, so the
        // store does not stay unusable.
        return {};
    }
}

QCoro::Task<> DpapiFileSecureStore::write(QString key, QString value) {
    QHash<QString, QString> values = loadForChange();
    values.insert(key, value);
    save(values);
    co_return;
}

QCoro::Task<> DpapiFileSecureStore::remove(QString key) {
    QHash<QString, QString> values = loadForChange();
    values.remove(key);
    save(values);
    co_return;
}

} // namespace velora

#endif
