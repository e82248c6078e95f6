/*
 * Keeps one INI-backed QSettings store, shared_preferences.ini in the data folder, opened lazily
 * by instance() and dropped by reset(). The constructor creates the file and its folder with
 * owner-only permissions. Every setter and remove() syncs to disk at once and then restores those
 * permissions on the rewritten file. Booleans are stored as the texts "true" and "false", and
 * every getter returns nullopt for an absent key.
 */
#include "core/storage/preferences.h"

#include "core/storage/data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velora {

namespace {
std::unique_ptr<Preferences>& shared() {
    static std::unique_ptr<Preferences> instance;
    return instance;
}
} // namespace

Preferences& Preferences::instance() {
    // Opened on the first call only; after reset() the next call reopens it, so a changed
    // DataFolder override is picked up.
    if (!shared()) {
        shared() = std::make_unique<Preferences>(
            QDir(DataFolder::path()).filePath(QStringLiteral("shared_preferences.ini")));
    }
    return *shared();
}

void Preferences::reset() {
    shared().reset();
}

namespace {

constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOwnerOnlyFolder =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The saved e-mail is in there: the file and its folder are the user's alone.
void makePrivate(const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, kOwnerOnlyFolder);
    QFile file(filePath);
    // Creates an empty file only when none exists, so setPermissions below has a file to act on;
    // an existing file is left untouched.
    if (!file.exists() && file.open(QIODevice::WriteOnly)) {
        file.close();
    }
    QFile::setPermissions(filePath, kOwnerOnlyFile);
}

// Writing replaces the file; keep the replacement private too. QSettings writes under
// "<file>.lock", shared by every instance of the program, and first takes in what another
// instance wrote meanwhile, so two instances keep each other's keys.
void syncPrivately(QSettings& settings) {
    settings.sync();
    QFile::setPermissions(settings.fileName(), kOwnerOnlyFile);
}

} // namespace

Preferences::Preferences(const QString& filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {
    makePrivate(filePath);
}

std::optional<bool> Preferences::getBool(const QString& key) const {
    if (!m_settings->contains(key)) {
        return std::nullopt;
    }
    const QVariant value = m_settings->value(key);
    const QString text = value.toString();
    // Only the exact texts "true" and "false" count: any other stored value, such as "1" or "yes",
    // reads as nullopt, as a missing key does.
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return std::nullopt;
}

std::optional<QString> Preferences::getString(const QString& key) const {
    if (!m_settings->contains(key)) {
        return std::nullopt;
    }
    return m_settings->value(key).toString();
}

std::optional<QStringList> Preferences::getStringList(const QString& key) const {
    if (!m_settings->contains(key)) {
        return std::nullopt;
    }
    return m_settings->value(key).toStringList();
}

void Preferences::setBool(const QString& key, bool value) {
    // Stored as text rather than as a bool, so the string comparison in getBool matches it.
    m_settings->setValue(key, value ? QStringLiteral("true") : QStringLiteral("false"));
    syncPrivately(*m_settings);
}

void Preferences::setString(const QString& key, const QString& value) {
    m_settings->setValue(key, value);
    syncPrivately(*m_settings);
}

void Preferences::setStringList(const QString& key, const QStringList& value) {
    m_settings->setValue(key, value);
    syncPrivately(*m_settings);
}

void Preferences::remove(const QString& key) {
    m_settings->remove(key);
    syncPrivately(*m_settings);
}

} // namespace velora
