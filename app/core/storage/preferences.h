#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace velora {

// The preferences store: booleans, strings and string lists under plain keys
// ("isOnboarding", "isDarkMode", "remember_me", "saved_email", "read_notification_ids").
class Preferences {
public:
    // The store in the data folder, opened at first use.
    static Preferences& instance();
    // Drops the open store so the next `instance()` reopens it (tests switch data folders).
    static void reset();

    explicit Preferences(const QString& filePath);

    std::optional<bool> getBool(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;

    // Each write reaches the file before it returns.
    void setBool(const QString& key, bool value);
    void setString(const QString& key, const QString& value);
    void setStringList(const QString& key, const QStringList& value);
    void remove(const QString& key);

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace velora
