// The tests run away from the user's own files: in the run's private home, each fixture in a
// data folder of its own, also when one fixture replaces another.
#include "core/storage/data_folder.h"
#include "core/storage/preferences.h"
#include "support/private_home.h"
#include "support/scoped_data_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace velora;
using namespace velora::test;

namespace {

// Sets one variable for the scope (or unsets it when `value` is null) and puts it back after.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name)
        , m_saved(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name)) {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    ~ScopedVariable() { m_wasSet ? qputenv(m_name, m_saved) : qunsetenv(m_name); }

private:
    const char* m_name;
    QByteArray m_saved;
    bool m_wasSet;
};

bool isInside(const QString& path, const QString& folder) {
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

} // namespace

class TestHomeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theRunHasAPrivateHome() {
        QCOMPARE(privateHomeProblem(), QString());
        // With nothing overridden the program's data folder is in it too.
        QVERIFY2(isInside(DataFolder::path(), qEnvironmentVariable("VELORA_TEST_HOME")),
                 qPrintable(DataFolder::path()));
    }

    // Each way out of the private home is found.
    void anEscapeIsFound_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("named");
        QTest::newRow("no test home")
            << QByteArray("VELORA_TEST_HOME") << QByteArray() << "VELORA_TEST_HOME";
        QTest::newRow("a data folder elsewhere")
            << QByteArray("VELORA_DATA_DIR") << QByteArray("/home/student/velora")
            << "VELORA_DATA_DIR";
#if !defined(_WIN32)
        // Windows takes the profile's folders from the registry, not from variables.
        QTest::newRow("the real HOME")
            << QByteArray("HOME") << QByteArray("/home/student") << "HOME";
        QTest::newRow("data elsewhere")
            << QByteArray("XDG_DATA_HOME") << QByteArray("/home/student/.local/share")
            << "/home/student";
        QTest::newRow("settings elsewhere")
            << QByteArray("XDG_CONFIG_HOME") << QByteArray("/home/student/.config")
            << "/home/student";
        QTest::newRow("caches elsewhere") << QByteArray("XDG_CACHE_HOME")
                                          << QByteArray("/home/student/.cache") << "/home/student";
#endif
    }
    void anEscapeIsFound() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QString, named);
        QString problem;
        {
            const ScopedVariable escape(variable.constData(), value);
            problem = privateHomeProblem();
        }
        QVERIFY2(problem.contains(named), qPrintable(problem));
        QCOMPARE(privateHomeProblem(), QString());
    }

    // A fixture replaced by assignment: the new one is made before the old one ends. The
    // preferences written after that land in the new one's folder, never in the default one.
    void aReplacedFixtureKeepsTheNewFolder() {
        auto first = std::make_unique<ScopedDataFolder>();
        const QString firstPath = first->path();
        auto second = std::make_unique<ScopedDataFolder>();
        const QString secondPath = second->path();
        first = nullptr;
        QCOMPARE(DataFolder::path(), secondPath);
        Preferences::instance().setBool(QStringLiteral("isDarkMode"), true);
        QVERIFY(QFile::exists(QDir(secondPath).filePath("shared_preferences.ini")));
        second = nullptr;
        // The last one gone, the default folder again.
        QVERIFY(DataFolder::path() != firstPath && DataFolder::path() != secondPath);
    }

    // One that ends inside another's life hands the folder back to it.
    void anInnerFixtureHandsTheFolderBack() {
        ScopedDataFolder outer;
        Preferences::instance().setBool(QStringLiteral("isOnboarding"), true);
        {
            ScopedDataFolder inner;
            QCOMPARE(DataFolder::path(), inner.path());
            QCOMPARE(Preferences::instance().getBool(QStringLiteral("isOnboarding")), std::nullopt);
        }
        QCOMPARE(DataFolder::path(), outer.path());
        QCOMPARE(Preferences::instance().getBool(QStringLiteral("isOnboarding")),
                 std::optional<bool>(true));
    }
};

QTEST_GUILESS_MAIN(TestHomeTest)
#include "tst_test_home.moc"
