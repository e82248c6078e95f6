#pragma once

#include <QString>
#include <optional>

namespace velora {

// The configuration the module runs with, read from ".env" at start-up.
struct AppConfig {
    QString baseUrl;    // BASE_URL
    QString apiKey;     // X_API_KEY
    QString storageUrl; // STORAGE_URL
    QString ipEchoUrl;  // IP_ECHO_URL, with a public default

    static QString defaultIpEchoUrl();

    // Where ".env" is looked for: VELORA_ENV_FILE; else the one shipped beside the assets; else
    // the user's own in the data folder, which is where a missing one is said to belong.
    static QString envFilePath();

    // Reads and checks the file; on failure `error` says why and nothing is loaded.
    static std::optional<AppConfig> loadFromFile(const QString& path, QString* error);

    // The configuration in force (empty until `install`).
    static const AppConfig& current();
    static void install(const AppConfig& config);
};

} // namespace velora
