// Files of the user stay the user's: the preferences (with the saved e-mail) and the picture
// cache.
#include "core/assets/image_loader.h"
#include "core/storage/data_folder.h"
#include "core/storage/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace velora;

namespace {
constexpr QFile::Permissions kGroupOrOthers = QFile::ReadGroup | QFile::WriteGroup |
                                              QFile::ExeGroup | QFile::ReadOther |
                                              QFile::WriteOther | QFile::ExeOther;
}

class PrivateFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void preferencesAreTheUsersAlone() {
#if defined(_WIN32)
        QSKIP("Windows has no mode bits: the user's own data folder keeps the file private "
              "through its access list (see dataFolderIsTheUsersOwn)");
#endif
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // A folder made by others' rules first: open to everyone.
        const QString folder = root.filePath(QStringLiteral("com.velora/velora_apps"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7777)));
        const QString path = QDir(folder).filePath(QStringLiteral("shared_preferences.ini"));

        {
            Preferences preferences(path);
            QVERIFY(QFile::exists(path));
            QCOMPARE(QFile::permissions(path) & kGroupOrOthers, QFile::Permissions());
            QCOMPARE(QFile::permissions(folder) & kGroupOrOthers, QFile::Permissions());
            QVERIFY(QFile::permissions(folder) & QFile::ExeOwner);

            // Every write replaces the file; the new one is private as well.
            preferences.setString(QStringLiteral("saved_email"),
                                  QStringLiteral("mahasiswa@velora.id"));
            preferences.setBool(QStringLiteral("remember_me"), true);
            QCOMPARE(QFile::permissions(path) & kGroupOrOthers, QFile::Permissions());
        }
        // What was written is still read back.
        Preferences reopened(path);
        QCOMPARE(reopened.getString(QStringLiteral("saved_email")),
                 std::optional<QString>(QStringLiteral("mahasiswa@velora.id")));
        QCOMPARE(QFile::permissions(path) & kGroupOrOthers, QFile::Permissions());
    }

    // Without an override the preferences live in the user's own data location (on Windows
    // the profile's AppData, which only that user may open).
    void dataFolderIsTheUsersOwn() {
        const QByteArray saved = qgetenv("VELORA_DATA_DIR");
        qunsetenv("VELORA_DATA_DIR");
        QStandardPaths::setTestModeEnabled(true);
        const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString folder = DataFolder::path();
        QStandardPaths::setTestModeEnabled(false);
        if (!saved.isNull()) {
            qputenv("VELORA_DATA_DIR", saved);
        }
        QVERIFY(!own.isEmpty());
        QVERIFY2(folder.startsWith(own + QLatin1Char('/')), qPrintable(folder));
        QVERIFY(QFileInfo(folder).isDir());
    }

    void pictureCacheLivesInTheUsersCacheFolder() {
        QStandardPaths::setTestModeEnabled(true);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString temporary = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        const QString folder = ImageLoader::defaultCacheFolder();
        QVERIFY2(folder.startsWith(cache + QLatin1Char('/')), qPrintable(folder));
        // Not in the shared temporary folder, unless the user's own cache folder lies there (a
        // checkout, and so the test home, under /tmp).
        if (!cache.startsWith(temporary + QLatin1Char('/'))) {
            QVERIFY2(!folder.startsWith(temporary + QLatin1Char('/')), qPrintable(folder));
        }
        QStandardPaths::setTestModeEnabled(false);
    }
};

QTEST_GUILESS_MAIN(PrivateFilesTest)
#include "tst_private_files.moc"
