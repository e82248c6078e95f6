// Where the program takes its ".env" from, and why it refuses one.
#include "core/assets/asset_paths.h"
#include "core/config/app_config.h"
#include "core/storage/data_folder.h"
#include "support/scoped_data_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

// Returns true only if the file opened for writing and every byte landed; an empty text writes
// zero bytes and still counts as success.
bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class AppConfigTest : public QObject {
    Q_OBJECT
public:
    // Each place stands for one candidate location of the file; pathOf turns it into a path, so a
    // data row names the expected winner without spelling a path.
    enum class Place { Named, Shipped, UsersOwn };
    Q_ENUM(Place)

private Q_SLOTS:
    // Both variables are cleared so a value left in the process environment cannot choose the
    // file, and the asset root points at the temporary directory.
    void init() {
        qunsetenv("VELORA_ENV_FILE");
        qunsetenv("VELORA_ASSET_DIR");
        AssetPaths::setRoot(m_assets.path());
    }
    void cleanup() {
        // Removing the shipped file keeps a row that wrote it from turning the next row's "none
        // shipped" case into a shipped one.
        QFile::remove(QDir(m_assets.path()).filePath(QStringLiteral(".env")));
        AssetPaths::setRoot(QString());
        qunsetenv("VELORA_ENV_FILE");
    }

    void theFileIsLookedForInOrder_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<Place>("expected");
        // The shipped file exists here too, so this row shows the variable outranks it.
        QTest::newRow("named by the variable") << true << true << Place::Named;
        QTest::newRow("shipped beside the assets") << false << true << Place::Shipped;
        // Where a student can put one without an administrator.
        QTest::newRow("none shipped: the user's own") << false << false << Place::UsersOwn;
    }
    void theFileIsLookedForInOrder() {
        QFETCH(bool, named);
        QFETCH(bool, shipped);
        QFETCH(Place, expected);
        ScopedDataFolder data;
        if (shipped) {
            QVERIFY(writeFile(pathOf(Place::Shipped), "BASE_URL=http://127.0.0.1:9/\n"));
        }
        if (named) {
            // Only the variable is set; named.env is never written, yet its path is still the
            // expected one.
            qputenv("VELORA_ENV_FILE", pathOf(Place::Named).toUtf8());
        }
        QCOMPARE(AppConfig::envFilePath(), pathOf(expected));
    }

    void aFaultyFileIsRefusedSayingWhy_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << "is missing or cannot be read";
        QTest::newRow("empty") << QByteArray("\n") << "is empty";
        QTest::newRow("no address") << QByteArray("X_API_KEY=k\n") << "has no BASE_URL";
        QTest::newRow("no key") << QByteArray("BASE_URL=http://127.0.0.1:9/\n")
                                << "has no X_API_KEY";
    }
    void aFaultyFileIsRefusedSayingWhy() {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        const QString path = QDir(m_assets.path()).filePath(QStringLiteral("faulty.env"));
        QFile::remove(path);
        // The "missing" row's null text skips the write, and the removal above leaves no earlier
        // row's file; "\n" is not null, so the "empty" row does write.
        if (!text.isNull()) {
            QVERIFY(writeFile(path, text));
        }
        QString error;
        QVERIFY(!AppConfig::loadFromFile(path, &error));
        // The message must carry both the reason and the path, so a user can tell which file was
        // refused and why.
        QVERIFY2(error.contains(reason) && error.contains(path), qPrintable(error));
    }

    void aCompleteFileIsTakenWithItsDefaults() {
        const QString path = QDir(m_assets.path()).filePath(QStringLiteral("complete.env"));
        QVERIFY(writeFile(path, "BASE_URL=http://127.0.0.1:9/api/\nX_API_KEY=k\n"));
        QString error;
        const std::optional<AppConfig> config = AppConfig::loadFromFile(path, &error);
        QVERIFY2(config, qPrintable(error));
        QCOMPARE(config->baseUrl, QStringLiteral("http://127.0.0.1:9/api/"));
        QCOMPARE(config->apiKey, QStringLiteral("k"));
        // The file gives no IP-echo address, so the default one is expected.
        QCOMPARE(config->ipEchoUrl, AppConfig::defaultIpEchoUrl());
    }

private:
    // Named and Shipped resolve inside the temporary asset directory; UsersOwn falls through to
    // DataFolder::path(), read afresh on each call.
    QString pathOf(Place place) const {
        switch (place) {
        case Place::Named:
            return QDir(m_assets.path()).filePath(QStringLiteral("named.env"));
        case Place::Shipped:
            return QDir(m_assets.path()).filePath(QStringLiteral(".env"));
        case Place::UsersOwn:
            break;
        }
        return QDir(DataFolder::path()).filePath(QStringLiteral(".env"));
    }

    // One temporary directory serves every test of this object and is removed with it.
    QTemporaryDir m_assets;
};

QTEST_GUILESS_MAIN(AppConfigTest)
#include "tst_app_config.moc"
