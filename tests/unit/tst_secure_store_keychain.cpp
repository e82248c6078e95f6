/*
 * Tests the secure store. It covers KeychainSecureStore against a real secret service, what it
 * does when no service can be reached, and InMemorySecureStore, which can be switched to act as
 * unavailable. main picks the role: when the child variable is set, the executable runs runChild
 * instead of the tests. withoutSecretServiceNothingIsStored uses this to start itself again with
 * no session bus and a throwaway home, then reads the child's one-line report and scans that home
 * for the secret. The round-trip test runs only with a private keyring named by
 * VELORA_KEYRING_HOME; without one it fails under CI and is skipped elsewhere.
 */
#include "platform/secure_store_in_memory.h"
#include "platform/secure_store_keychain.h"
#include "support/await_task.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <cstdio>

using namespace velora;

namespace {

// Never the program's own entry: a test run must not touch a real session.
const QString testService = QStringLiteral("com.velora.velora_apps.test");
// When this variable is set, main switches into child mode, and its value is the secret the child
// tries to store.
const char* childModeVariable = "VELORA_SECURE_STORE_CHILD_SECRET";

// Only the exact text true counts; under CI, a missing keyring or secret service is a failure
// instead of a skip.
bool onCi() {
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

// Child mode: tries to store the secret with no secret service reachable and reports
// "available=<0|1> write=<ok|failed> read=<none|value>" on stdout.
int runChild(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    KeychainSecureStore store(testService);
    const QString secret = qEnvironmentVariable(childModeVariable);
    QString written = QStringLiteral("ok");
    // A failed write is caught and reported as failed, and the read still runs afterwards to show
    // that nothing was kept anyway.
    try {
        awaitTask(store.write(QStringLiteral("auth_token"), secret));
    } catch (const SecureStoreError&) {
        written = QStringLiteral("failed");
    }
    const std::optional<QString> read = awaitTask(store.read(QStringLiteral("auth_token")));
    const QString report =
        QStringLiteral("available=%1 write=%2 read=%3")
            .arg(store.isAvailable() ? 1 : 0)
            .arg(written, read ? QStringLiteral("value") : QStringLiteral("none"));
    // No newline is written, because the parent compares the whole output exactly.
    std::fputs(report.toUtf8().constData(), stdout);
    return 0;
}

} // namespace

class SecureStoreKeychainTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripThroughTheSecretService() {
        // Only a keyring of the test session's own: never the user's.
        if (qEnvironmentVariable("VELORA_KEYRING_HOME").isEmpty()) {
            if (onCi()) {
                QFAIL(
                    "CI runs the tests in scripts/with-test-session.sh, with a keyring of its own");
            }
            QSKIP("no private keyring: run the tests through scripts/with-test-session.sh");
        }
        KeychainSecureStore store(testService);
        // A fresh key on each run keeps entries left over from another run from meeting this one.
        const QString key =
            QStringLiteral("round_trip_") + QUuid::createUuid().toString(QUuid::Id128);
        // The first write is the first contact with the service, so a failure here means there is
        // no usable service rather than a bug in the store.
        try {
            awaitTask(store.write(key, QStringLiteral("first value")));
        } catch (const SecureStoreError& error) {
            if (onCi()) {
                QFAIL(qPrintable(QStringLiteral("CI needs a secret service: ") + error.what()));
            }
            QSKIP(qPrintable(QStringLiteral("no usable secret service: ") + error.what()));
        }
        QVERIFY(store.isAvailable());
        QCOMPARE(awaitTask(store.read(key)), std::optional<QString>(QStringLiteral("first value")));
        // The second write replaces the first value with JSON holding non-ASCII letters and an
        // emoji, and the read must return it unchanged.
        const QString json = QStringLiteral(R"({"email":"a@b.id","note":"ä ü 🙂"})");
        awaitTask(store.write(key, json));
        QCOMPARE(awaitTask(store.read(key)), std::optional<QString>(json));
        awaitTask(store.remove(key));
        QCOMPARE(awaitTask(store.read(key)), std::nullopt);
        // Removing what is not there is no failure.
        awaitTask(store.remove(key));
        QCOMPARE(awaitTask(store.read(QStringLiteral("never_written"))), std::nullopt);
    }

    void withoutSecretServiceNothingIsStored() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString secret =
            QStringLiteral("secret-") + QUuid::createUuid().toString(QUuid::Id128);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The bus address points to a socket in the temporary home that is never created, so no
        // secret service can be reached. DISPLAY is removed, and HOME and the XDG folders are
        // moved into the temporary directory, so any file a fallback might write lands where the
        // test scans.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                           home.filePath(QStringLiteral("cache")));
        environment.insert(QString::fromLatin1(childModeVariable), secret);

        QProcess child;
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(home.path());
        // The test executable starts itself with no arguments; the environment alone puts it into
        // child mode.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()),
                 QStringLiteral("available=0 write=failed read=none"));

        // Every file under the temporary home, hidden ones included, is read and must not contain
        // the secret's UTF-8 bytes, which proves nothing fell back to disk.
        QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(file.fileName()));
        }
    }

    void inMemoryStoreActsLikeAMissingService() {
        InMemorySecureStore store;
        awaitTask(store.write(QStringLiteral("auth_token"), QStringLiteral("t")));
        QCOMPARE(awaitTask(store.read(QStringLiteral("auth_token"))),
                 std::optional<QString>(QStringLiteral("t")));
        // Once it is marked unavailable, writes throw and reads give nothing, even for auth_token,
        // which was written before.
        store.setAvailable(false);
        QVERIFY(!store.isAvailable());
        QVERIFY_THROWS_EXCEPTION(SecureStoreError,
                                 awaitTask(store.write(QStringLiteral("user_data"), "{}")));
        QCOMPARE(awaitTask(store.read(QStringLiteral("auth_token"))), std::nullopt);
        // The refused write leaves no entry behind in the stored values.
        QVERIFY(!store.values().contains(QStringLiteral("user_data")));
    }
};

int main(int argc, char** argv) {
    // The check comes before the test application is built, so a child never runs the test
    // functions and starts no further children.
    if (qEnvironmentVariableIsSet(childModeVariable)) {
        return runChild(argc, argv);
    }
    QCoreApplication app(argc, argv);
    SecureStoreKeychainTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_secure_store_keychain.moc"
