#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace velora::test {

// Why this process could reach the user's real home, or "" when it cannot: HOME and every
// folder where Qt keeps the user's data, settings and caches (and so the program's data folder,
// preferences and picture cache) lie inside the private home that VELORA_TEST_HOME names.
// CTest sets it for every test (velora_use_test_home); scripts/in-test-home.sh for one program.
inline QString privateHomeProblem() {
#if defined(_WIN32)
    // Under Wine the profile is the run's own prefix in the build folder (wine_session.sh).
    return {};
#endif
    const QString home = qEnvironmentVariable("VELORA_TEST_HOME");
    if (home.isEmpty()) {
        return QStringLiteral("VELORA_TEST_HOME is not set");
    }
    const QString root = QDir::cleanPath(QDir(home).absolutePath());
    const auto inside = [&root](const QString& path) {
        const QString clean = QDir::cleanPath(QDir(path).absolutePath());
        return clean == root || clean.startsWith(root + QLatin1Char('/'));
    };
    if (QDir::cleanPath(QDir::homePath()) != root) {
        return QStringLiteral("HOME is %1, not the test home %2").arg(QDir::homePath(), root);
    }
    const QString dataDir = qEnvironmentVariable("VELORA_DATA_DIR");
    if (!dataDir.isEmpty() && !inside(dataDir)) {
        return QStringLiteral("VELORA_DATA_DIR %1 lies outside the test home").arg(dataDir);
    }
    for (const auto location :
         {QStandardPaths::GenericDataLocation, QStandardPaths::AppDataLocation,
          QStandardPaths::GenericConfigLocation, QStandardPaths::AppConfigLocation,
          QStandardPaths::GenericCacheLocation, QStandardPaths::CacheLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!inside(path)) {
            return QStringLiteral("%1 lies outside the test home %2").arg(path, root);
        }
    }
    return {};
}

} // namespace velora::test
