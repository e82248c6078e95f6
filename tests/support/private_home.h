#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace velora::test {

// Why this process could reach the user's real home, or "" when it cannot: HOME and every
// folder where Qt keeps the user's data, settings and caches (and so the program's data folder,
// preferences and picture cache) lie inside the private home that VELORA_TEST_HOME names.
// CTest sets it for every test (velora_use_test_home); scripts/in-test-home.sh for one program.
// Under Wine the profile itself is the session's prefix; its AppData folders lie in the test
// home (tests/runner/win32/wine_session.sh).
inline QString privateHomeProblem() {
    const QString home = qEnvironmentVariable("VELORA_TEST_HOME");
    if (home.isEmpty()) {
        return QStringLiteral("VELORA_TEST_HOME is not set");
    }
#if defined(_WIN32)
    constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
    const QString root = QDir::cleanPath(QDir(QDir::fromNativeSeparators(home)).absolutePath());
    const auto inside = [&root](const QString& path) {
        const QString clean =
            QDir::cleanPath(QDir(QDir::fromNativeSeparators(path)).absolutePath());
        return clean.compare(root, kCase) == 0 || clean.startsWith(root + QLatin1Char('/'), kCase);
    };
#if !defined(_WIN32)
    if (QDir::cleanPath(QDir::homePath()) != root) {
        return QStringLiteral("HOME is %1, not the test home %2").arg(QDir::homePath(), root);
    }
#endif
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
