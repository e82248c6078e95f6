/*
 * Loads the module's configuration from a ".env" file and keeps one process-wide copy of it.
 * envFilePath chooses the file, loadFromFile parses it through EnvFile and checks the required
 * keys, and install replaces the copy that current returns. Loading alone installs nothing: a
 * caller must pass the result to install.
 */
#include "core/config/app_config.h"

#include "core/assets/asset_paths.h"
#include "core/config/env_file.h"
#include "core/storage/data_folder.h"

#include <QDir>
#include <QFileInfo>

namespace velora {

namespace {
AppConfig& installed() {
    // A function-local static, so the configuration exists, empty, from the first call of current
    // or install, whatever order other statics start in.
    static AppConfig config;
    return config;
}
} // namespace

QString AppConfig::defaultIpEchoUrl() {
    return QStringLiteral("https://api.ipify.org");
}

QString AppConfig::envFilePath() {
    // An empty variable counts as unset and falls through to the shipped file.
    QString fromEnvironment = qEnvironmentVariable("VELORA_ENV_FILE");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    const QString shipped = QDir(AssetPaths::root()).filePath(QStringLiteral(".env"));
    if (QFileInfo::exists(shipped)) {
        return shipped;
    }
    // The installed assets need an administrator to change; the student's own folder does not.
    return QDir(DataFolder::path()).filePath(QStringLiteral(".env"));
}

std::optional<AppConfig> AppConfig::loadFromFile(const QString& path, QString* error) {
    const std::optional<EnvFile> file = EnvFile::load(path);
    // Writes the reason only when the caller gave a place for it, and always yields an empty
    // optional.
    auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return std::optional<AppConfig>{};
    };
    if (!file) {
        return fail(
            QStringLiteral("The configuration file %1 is missing or cannot be read.").arg(path));
    }
    if (file->isEmpty()) {
        return fail(QStringLiteral("The configuration file %1 is empty.").arg(path));
    }
    // Both keys must hold a non-empty value, so "BASE_URL=" alone fails like a missing key;
    // STORAGE_URL may stay empty.
    for (const char* key : {"BASE_URL", "X_API_KEY"}) {
        if (file->value(QLatin1String(key)).isEmpty()) {
            return fail(QStringLiteral("The configuration file %1 has no %2.")
                            .arg(path, QLatin1String(key)));
        }
    }
    AppConfig config;
    config.baseUrl = file->value(QStringLiteral("BASE_URL"));
    config.apiKey = file->value(QStringLiteral("X_API_KEY"));
    config.storageUrl = file->value(QStringLiteral("STORAGE_URL"));
    config.ipEchoUrl = file->value(QStringLiteral("IP_ECHO_URL"));
    // An IP_ECHO_URL written with an empty value gets the default too.
    if (config.ipEchoUrl.isEmpty()) {
        config.ipEchoUrl = defaultIpEchoUrl();
    }
    return config;
}

const AppConfig& AppConfig::current() {
    return installed();
}

void AppConfig::install(const AppConfig& config) {
    // Assigns over the one copy, so a reference taken earlier from current sees the new values.
    installed() = config;
}

} // namespace velora
