// The real host program `velora_apps`, started as a process offscreen: once with the stand-in
// module in a copy of the program's layout, once with the real module and its ".env".

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One limit, 30 seconds, for both waiting on an output line and waiting for the process to exit.
constexpr int kTimeoutMs = 30000;

// The offscreen platform needs no display. The two debug categories produce the lines that the
// tests wait for, such as "main window shown". VELORA_ASSET_DIR is removed so that a value in the
// caller's environment does not reach the program.
QProcessEnvironment hostEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("velora.runner.debug=true;velora.engine.debug=true"));
    environment.remove(QStringLiteral("VELORA_ASSET_DIR"));
    return environment;
}

// Runs until the output shows `line` (true) or the program ends (false).
bool waitForLine(QProcess& process, const QByteArray& line, QByteArray* output) {
    // Polls in steps of at most 100 ms. Output accumulates in *output across calls, so later
    // checks in the same test see everything. After the process ends, it reads once more so that
    // the last lines are not missed.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kTimeoutMs) {
        *output += process.readAll();
        if (output->contains(line)) {
            return true;
        }
        if (process.state() == QProcess::NotRunning) {
            *output += process.readAll();
            return output->contains(line);
        }
        process.waitForReadyRead(100);
    }
    return false;
}

// Returns the exit code, or -1 if the program crashed or had not ended after 30 seconds, in which
// case it is killed. Any remaining output is appended.
int finish(QProcess& process, QByteArray* output) {
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    *output += process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class VeloraAppsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsAfterTheFirstFrameAndExitsWithZeroWhenClosed();
    void passesTheArgumentsWithoutTheProgramName();
    void failingModuleExitsWithOneAndShowsNothing();
    void realModuleRunsWithItsEnvFile();
    void realModuleWithoutEnvFileStopsWithoutAWindow();

private:
    QProcess* startWithFakeModule(const QStringList& arguments);

    // Removed with the test object. It holds the copied program and module, laid out as the
    // program expects.
    QTemporaryDir layout_;
};

// VELORA_APPS_PROGRAM and VELORA_FIXTURE_DATA come from the build. QFile::copy fails if the target
// already exists, so the layout is made once for all tests.
void VeloraAppsTest::initTestCase() {
    // A copy of the installed layout: the program, and the stand-in module as data/app.so.
    QVERIFY(layout_.isValid());
    QVERIFY(QDir(layout_.path()).mkpath(QStringLiteral("data/app_assets")));
    QVERIFY(QFile::copy(QStringLiteral(VELORA_APPS_PROGRAM), layout_.filePath("velora_apps")));
    QVERIFY(QFile::copy(QStringLiteral(VELORA_FIXTURE_DATA "/app.so"),
                        layout_.filePath("data/app.so")));
}

// The process is parented to the test, so it is deleted with it. Channels are merged so that
// fake_app's printf lines and the log lines come through one stream, in order. The working
// directory is the temporary folder, so data/ can only be found beside the program.
QProcess* VeloraAppsTest::startWithFakeModule(const QStringList& arguments) {
    auto* process = new QProcess(this);
    process->setProcessEnvironment(hostEnvironment());
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Started from elsewhere: the program finds data/ beside itself.
    process->setWorkingDirectory(QDir::tempPath());
    process->start(layout_.filePath("velora_apps"), arguments);
    return process;
}

void VeloraAppsTest::showsAfterTheFirstFrameAndExitsWithZeroWhenClosed() {
    QProcess* process = startWithFakeModule({});
    QByteArray output;
    // indexOf returns -1 for a missing line, so requiring created >= 0 and created < frame < shown
    // checks both that all three lines appear and their order.
    QVERIFY2(waitForLine(*process, "main window shown", &output), output.constData());
    const qsizetype created = output.indexOf("main window created");
    const qsizetype frame = output.indexOf("first frame drawn");
    const qsizetype shown = output.indexOf("main window shown");
    QVERIFY2(created >= 0 && created < frame && frame < shown, output.constData());
    // The creation log shows the requested logical placement and that the window was still hidden.
    QVERIFY(output.contains("QPoint(10,10) QSize(1280, 720) hidden"));

    // On Unix terminate sends SIGTERM; the program must treat it as a close and exit with 0.
    process->terminate(); // the session asks the window to close
    QCOMPARE(finish(*process, &output), 0);
    QVERIFY2(output.contains("main window closed"), output.constData());
}

void VeloraAppsTest::passesTheArgumentsWithoutTheProgramName() {
    QProcess* process = startWithFakeModule({"one", "two words", "dr\u00fc"});
    QByteArray output;
    QVERIFY2(waitForLine(*process, "main window shown", &output), output.constData());
    process->terminate();
    QCOMPARE(finish(*process, &output), 0);
    QByteArrayList arguments;
    // Collects the lines that fake_app prints for each argument. The bytes are compared directly,
    // so the non-ASCII argument must arrive as UTF-8.
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("fake module argument: ")) {
            arguments.append(line.mid(int(qstrlen("fake module argument: "))));
        }
    }
    QCOMPARE(arguments, (QByteArrayList{"one", "two words", "dr\xc3\xbc"}));
}

void VeloraAppsTest::failingModuleExitsWithOneAndShowsNothing() {
    QProcess* process = startWithFakeModule({"--fail"});
    QByteArray output;
    // fake_app returns 7, yet the program must exit with exactly 1.
    QCOMPARE(finish(*process, &output), 1);
    QVERIFY2(!output.contains("main window shown"), output.constData());
    QVERIFY2(output.contains("stopped its start-up"), output.constData());
}

// The program is run from its build location rather than the copied layout, so it starts the real
// module. VELORA_ENV_FILE points at the file written here, and VELORA_DATA_DIR at a folder that
// does not exist yet.
void VeloraAppsTest::realModuleRunsWithItsEnvFile() {
    QTemporaryDir work;
    QFile env(work.filePath(".env"));
    QVERIFY(env.open(QIODevice::WriteOnly));
    // Nothing listens there: the program starts without a reachable service.
    env.write("BASE_URL=http://127.0.0.1:9/api/\nX_API_KEY=test-key\n"
              "STORAGE_URL=http://127.0.0.1:9/\nIP_ECHO_URL=http://127.0.0.1:9/ip\n");
    env.close();

    QProcess process;
    QProcessEnvironment environment = hostEnvironment();
    environment.insert(QStringLiteral("VELORA_ENV_FILE"), env.fileName());
    environment.insert(QStringLiteral("VELORA_DATA_DIR"), work.filePath("data"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VELORA_APPS_PROGRAM), QStringList());
    QByteArray output;
    QVERIFY2(waitForLine(process, "main window shown", &output), output.constData());
    QVERIFY2(output.indexOf("first frame drawn") < output.indexOf("main window shown"),
             output.constData());
    process.terminate();
    QCOMPARE(finish(process, &output), 0);
}

// exitCode > 0 requires a normal exit with a failure code; a crash or timeout gives -1 and fails.
void VeloraAppsTest::realModuleWithoutEnvFileStopsWithoutAWindow() {
    QTemporaryDir work;
    QProcess process;
    QProcessEnvironment environment = hostEnvironment();
    environment.insert(QStringLiteral("VELORA_ENV_FILE"), work.filePath("missing.env"));
    environment.insert(QStringLiteral("VELORA_DATA_DIR"), work.filePath("data"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VELORA_APPS_PROGRAM), QStringList());
    QByteArray output;
    const int exitCode = finish(process, &output);
    QVERIFY2(exitCode > 0, output.constData());
    QVERIFY2(!output.contains("main window shown"), output.constData());
}

QTEST_GUILESS_MAIN(VeloraAppsTest)
#include "tst_velora_apps.moc"
