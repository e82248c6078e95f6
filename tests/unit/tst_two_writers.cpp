// Two instances of the program writing at once: each read-modify-write of the secure store file
// and of the preferences runs under the shared lock, so neither loses what the other wrote.
// The test starts itself twice as writer processes on the same files.
#include "core/storage/preferences.h"
#include "platform/file_update_lock.h"
#include "platform/sealed_file_secure_store.h"
#ifdef _WIN32
#include "platform/secure_store_dpapi.h"
#endif

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace velora;

namespace {

// Each writer adds this many keys, so after both writers have run the file must hold 300 distinct
// keys.
constexpr int kWritesEach = 150;

// The sealed-file store with its sealing left out, where DPAPI is not there to seal.
class UnsealedFileStore : public SealedFileSecureStore {
public:
    using SealedFileSecureStore::SealedFileSecureStore;

protected:
    // seal and unseal hand their input back unchanged, so whatever is written is read back exactly
    // as it was.
    QByteArray seal(const QByteArray& plain) const override { return plain; }
    QByteArray unseal(const QByteArray& sealed) const override { return sealed; }
};

// On Windows this builds the DPAPI-sealed store and elsewhere the unsealed one. The writers and
// the checking test both call it, so they always open the same kind of store on a path.
std::unique_ptr<SecureStore> fileStore(const QString& path) {
#ifdef _WIN32
    return std::make_unique<DpapiFileSecureStore>(path);
#else
    return std::make_unique<UnsealedFileStore>(path);
#endif
}

QString keyOf(const QString& writer, int index) {
    // Keys run from a_0 to a_149 and from b_0 to b_149. The writer's name keeps the two processes'
    // keys apart.
    return QStringLiteral("%1_%2").arg(writer).arg(index);
}

// One writer process: its own keys into the file, one write at a time.
int runWriter(const QString& kind, const QString& path, const QString& writer) {
    if (kind == QLatin1String("preferences")) {
        Preferences preferences(path);
        for (int i = 0; i < kWritesEach; ++i) {
            // One key per call, giving each process 150 separate updates that race against the
            // other process's updates.
            preferences.setString(keyOf(writer, i), writer);
        }
        return 0;
    }
    // The store kind takes the same route as in the checking test, through fileStore.
    const std::unique_ptr<SecureStore> store = fileStore(path);
    for (int i = 0; i < kWritesEach; ++i) {
        // waitFor lets each write finish before the next one starts, so there is only ever one
        // write at a time inside a process.
        QCoro::waitFor(store->write(keyOf(writer, i), writer));
    }
    return 0;
}

} // namespace

class TwoWritersTest : public QObject {
    Q_OBJECT

    // Both writers at once on one file; true when both ended well.
    static bool runTwoWriters(const QString& kind, const QString& path) {
        QProcess first;
        QProcess second;
        const QString program = QCoreApplication::applicationFilePath();
        // The test binary starts itself again with --writer, and main sends that to runWriter.
        // Both processes are started before either is waited on, so their writes overlap.
        first.start(program, {QStringLiteral("--writer"), kind, path, QStringLiteral("a")});
        second.start(program, {QStringLiteral("--writer"), kind, path, QStringLiteral("b")});
        bool ended = true;
        for (QProcess* writer : {&first, &second}) {
            // ended comes last in the && chain, so waitForFinished is still called for the second
            // process after the first has failed. A failure in either process makes the result
            // false.
            ended = writer->waitForFinished(120000) &&
                    writer->exitStatus() == QProcess::NormalExit && writer->exitCode() == 0 &&
                    ended;
            if (!ended) {
                qWarning("writer: %s", writer->readAllStandardError().constData());
            }
        }
        return ended;
    }

private Q_SLOTS:
    void twoWritersKeepEachOthersSecrets() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("secure_store.bin"));
        // The file stays in the temporary folder until the end of the test, so it can be checked
        // after both processes have exited.
        QVERIFY(runTwoWriters(QStringLiteral("store"), path));

        // The file is read only after both writers are gone. Every key of both writers must be
        // present, with its writer's name as the value.
        const std::unique_ptr<SecureStore> store = fileStore(path);
        for (const QString& writer : {QStringLiteral("a"), QStringLiteral("b")}) {
            for (int i = 0; i < kWritesEach; ++i) {
                QCOMPARE(QCoro::waitFor(store->read(keyOf(writer, i))),
                         std::optional<QString>(writer));
            }
        }
    }

    void twoWritersKeepEachOthersPreferences() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("shared_preferences.ini"));
        QVERIFY(runTwoWriters(QStringLiteral("preferences"), path));

        const Preferences preferences(path);
        for (const QString& writer : {QStringLiteral("a"), QStringLiteral("b")}) {
            for (int i = 0; i < kWritesEach; ++i) {
                QCOMPARE(preferences.getString(keyOf(writer, i)), std::optional<QString>(writer));
            }
        }
    }

    // A store another instance keeps locked fails the write instead of writing beside it.
    void aStoreHeldByAnotherInstanceRefusesTheWrite() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("secure_store.bin"));
        QProcess holder;
        // The holder is started with --hold. It takes the lock in main and then prints a line.
        // Waiting for that output makes sure the lock exists before this process tries to write.
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), path});
        QVERIFY(holder.waitForReadyRead(60000));

        const std::unique_ptr<SecureStore> store = fileStore(path);
        bool refused = false;
        // This coroutine lambda starts at once and is not awaited. It only sets failed when the
        // write ends in SecureStoreError, and the test polls that flag below.
        [](SecureStore& held, bool& failed) -> QCoro::Task<> {
            try {
                co_await held.write(QStringLiteral("k"), QStringLiteral("v"));
            } catch (const SecureStoreError&) {
                failed = true;
            }
        }(*store, refused);
        // The event loop keeps running for up to 60 s until the blocked write has failed.
        QTRY_VERIFY_WITH_TIMEOUT(refused, 60000);
        // Closing the holder's input ends its fgets loop, so it exits and lets go of the lock.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(60000));
        // With the holder gone, the same write now succeeds and can be read back.
        QCoro::waitFor(store->write(QStringLiteral("k"), QStringLiteral("v")));
        QCOMPARE(QCoro::waitFor(store->read(QStringLiteral("k"))),
                 std::optional<QString>(QStringLiteral("v")));
    }
};

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // There are three roles in one binary. Five arguments with --writer make a writer, for example
    // --writer store /tmp/d/secure_store.bin a. Three arguments with --hold make the lock holder.
    // Anything else runs the tests.
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("--writer")) {
        return runWriter(arguments.at(2), arguments.at(3), arguments.at(4));
    }
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--hold")) {
        // Holds the lock until its input closes.
        const FileUpdateLock lock(arguments.at(2));
        // The test only waits for a line to appear and never reads its text.
        std::fputs(lock.isHeld() ? "held\n" : "not held\n", stdout);
        std::fflush(stdout);
        char line[8];
        // Reads until end of input and ignores each line; this is what keeps the lock held.
        while (std::fgets(line, sizeof line, stdin) != nullptr) {
        }
        // The exit code is 1 when the lock was never taken.
        return lock.isHeld() ? 0 : 1;
    }
    TwoWritersTest test;
    // The tests get the same argc and argv, so the usual QTest options still apply.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_two_writers.moc"
