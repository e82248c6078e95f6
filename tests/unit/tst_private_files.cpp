// Files of the user stay the user's: the preferences (with the saved e-mail) and the picture
// cache.
#include "core/assets/image_loader.h"
#include "core/storage/preferences.h"

#include <QDir>
#include <QFile>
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

    void pictureCacheLivesInTheUsersCacheFolder() {
        QStandardPaths::setTestModeEnabled(true);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString temporary = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        const QString folder = ImageLoader::defaultCacheFolder();
        QVERIFY2(folder.startsWith(cache + QLatin1Char('/')), qPrintable(folder));
        QVERIFY2(!folder.startsWith(temporary), qPrintable(folder));
        QStandardPaths::setTestModeEnabled(false);
    }
};

QTEST_GUILESS_MAIN(PrivateFilesTest)
#include "tst_private_files.moc"
