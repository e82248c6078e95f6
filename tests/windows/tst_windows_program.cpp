// The real Windows program (the ready folder of scripts/build-windows.sh) under Wine, in the
// test run's virtual display: it starts with its module, draws the splash, signs a demo account
// in against the development service on this machine (driven by the keyboard, the focus order
// walked by name) and keeps the session in its DPAPI file.

#include "dev_service.h"
#include "splash_gradient.h"
#include "support/service_request_log.h"
#include "support/sign_in_fixture.h"
#include "wine_program.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

const QString kReadyDir = QStringLiteral(VELORA_WINDOWS_READY_DIR);
const QString kSession = QStringLiteral(VELORA_WINE_SESSION);
const QString kState = QStringLiteral(VELORA_WINE_STATE);

QString programPath() {
    return QDir(kReadyDir).filePath(QStringLiteral("velora_apps.exe"));
}

QImage grabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

void keepScreenshot(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("VELORA_SCREENSHOT_DIR", QDir::tempPath());
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(QStringLiteral("windows-%1.png").arg(name)));
}

// Keys and text for the program, through the X server as a keyboard would send them.
bool sendKeys(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished(30000) && xdotool.exitCode() == 0;
}

// The widget the program last reported focused (its focus probe), and how many moves it
// reported.
QByteArray focusedName(const QByteArray& output) {
    const qsizetype at = output.lastIndexOf("velora-focus ");
    if (at < 0) {
        return {};
    }
    const qsizetype start = at + qsizetype(sizeof "velora-focus ") - 1;
    const qsizetype end = output.indexOf('\n', start);
    return output.mid(start, end < 0 ? -1 : end - start).trimmed();
}

int focusMoves(const QByteArray& output) {
    return int(output.count("velora-focus "));
}

// Presses `key` (Tab or shift+Tab) until the program reports `name` focused. A press the
// busy X server lost is pressed again: walking on by name, an extra step only goes round once
// more.
bool moveFocusTo(WineProgram& wine, const QString& key, const QByteArray& name) {
    for (int press = 0; press < 60; ++press) {
        if (focusedName(wine.output()) == name) {
            return true;
        }
        const int before = focusMoves(wine.output());
        if (!sendKeys({QStringLiteral("key"), key})) {
            return false;
        }
        if (!QTest::qWaitFor([&] { return focusMoves(wine.output()) > before; }, 5000)) {
            qInfo("no focus move after %s: pressing it again", qPrintable(key));
        }
    }
    return focusedName(wine.output()) == name;
}

bool writeEnvFile(const QString& path, const QString& baseUrl, const QString& apiKey,
                  const QString& storageUrl, const QString& ipEchoUrl) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(QStringLiteral("BASE_URL=%1\nX_API_KEY=%2\nSTORAGE_URL=%3\nIP_ECHO_URL=%4\n")
                          .arg(baseUrl, apiKey, storageUrl, ipEchoUrl)
                          .toUtf8()) > 0;
}

} // namespace

class WindowsProgramTest : public QObject {
    Q_OBJECT

private:
    // The program does not start without its ".env"; where no service is needed, it names a
    // closed port.
    QTemporaryDir m_config;
    QString m_offlineEnvFile;

    // A fresh data folder (preferences and the secure store's file) for each program run.
    std::unique_ptr<WineProgram> program(const QTemporaryDir& data, const QString& envFile = {}) {
        auto wine = std::make_unique<WineProgram>(kSession, kState);
        wine->setVariable(QStringLiteral("VELORA_DATA_DIR"), WineProgram::windowsPath(data.path()));
        wine->setVariable(QStringLiteral("VELORA_STARTUP_PROBE"), QStringLiteral("1"));
        wine->setVariable(QStringLiteral("VELORA_ENV_FILE"),
                          WineProgram::windowsPath(envFile.isEmpty() ? m_offlineEnvFile : envFile));
        return wine;
    }

    static bool sawFirstFrame(const WineProgram& wine) {
        return wine.output().contains("velora-startup-ms");
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QFile::exists(programPath()), qPrintable(programPath()));
        QVERIFY2(QFile::exists(QDir(kReadyDir).filePath(QStringLiteral("data/app.so"))),
                 "the module is not in the ready folder");
        QVERIFY(QGuiApplication::primaryScreen() != nullptr);
        m_offlineEnvFile = m_config.filePath(QStringLiteral(".env"));
        QVERIFY(writeEnvFile(m_offlineEnvFile, QStringLiteral("http://127.0.0.1:9/api/"),
                             QStringLiteral("test"), QStringLiteral("http://127.0.0.1:9/"),
                             QStringLiteral("http://127.0.0.1:9/ip")));
    }

    void startsWithItsModuleAndDrawsTheSplash() {
        QTemporaryDir data;
        auto wine = program(data);
        QVERIFY(wine->start(programPath()));
        // A fresh prefix's first start takes a while; the frame is what is waited for.
        QTRY_VERIFY2_WITH_TIMEOUT(sawFirstFrame(*wine), wine->output().constData(), 120000);
        std::optional<QRect> splash;
        QImage screen;
        QTRY_VERIFY_WITH_TIMEOUT((splash = SplashGradient::find(screen = grabScreen())), 60000);
        keepScreenshot(screen, QStringLiteral("splash"));
        QVERIFY2(
            splash->width() >= 1000 && splash->height() >= 600,
            qPrintable(
                QStringLiteral("splash area %1x%2").arg(splash->width()).arg(splash->height())));
        QCOMPARE(wine->process().state(), QProcess::Running);
    }

    void closesItsWindowAndEndsAfterTheFirstFrameWhenAsked() {
        QTemporaryDir data;
        auto wine = program(data);
        wine->setVariable(QStringLiteral("VELORA_STARTUP_PROBE"), QStringLiteral("exit"));
        QVERIFY(wine->start(programPath()));
        QTRY_VERIFY_WITH_TIMEOUT(wine->process().state() == QProcess::NotRunning, 120000);
        QVERIFY2(sawFirstFrame(*wine), wine->output().constData());
        QCOMPARE(wine->process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(wine->process().exitCode(), 0);
        // Measured from the process's own start, under Wine.
        const QByteArray line = wine->output().mid(wine->output().indexOf("velora-startup-ms"));
        const double ms = line.split('\n').value(0).split(' ').value(1).toDouble();
        QVERIFY2(ms > 0, line.constData());
        qInfo("start-up to the splash's first frame under Wine: %.0f ms", ms);
    }

    void signsInThroughTheRealPageAndKeepsTheSession() {
        ServiceRequestLog log;
        dev::DevService service;
        QVERIFY2(service.start(), qPrintable(service.errorString()));
        QTemporaryDir data;
        QTemporaryDir config;
        const QString envFile = config.filePath(QStringLiteral(".env"));
        QVERIFY(writeEnvFile(envFile, service.baseUrl(), service.apiKey(), service.storageUrl(),
                             service.ipEchoUrl()));

        auto wine = program(data, envFile);
        wine->setVariable(QStringLiteral("VELORA_FOCUS_PROBE"), QStringLiteral("1"));
        QVERIFY(wine->start(programPath()));
        QTRY_VERIFY2_WITH_TIMEOUT(sawFirstFrame(*wine), wine->output().constData(), 120000);
        // The splash's fixed wait, then the onboarding: its gradient gone is the sign.
        QTRY_VERIFY_WITH_TIMEOUT(!SplashGradient::find(grabScreen()), 60000);
        const QImage onboarding = grabScreen();
        keepScreenshot(onboarding, QStringLiteral("onboarding"));

        // Through the pages by the keyboard, as a student without a mouse would: the focus
        // order is walked by the names the program reports, not by where things sit.
        QVERIFY2(moveFocusTo(*wine, QStringLiteral("shift+Tab"), "Lewati"),
                 wine->output().constData());
        QVERIFY(sendKeys({QStringLiteral("key"), QStringLiteral("space")}));
        // "Lewati" opens the sign-in page in place of the onboarding.
        QTRY_VERIFY_WITH_TIMEOUT(grabScreen() != onboarding, 30000);
        keepScreenshot(grabScreen(), QStringLiteral("sign-in"));
        QVERIFY2(moveFocusTo(*wine, QStringLiteral("Tab"), "Email"), wine->output().constData());
        QVERIFY(sendKeys({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
                          SignInFixture::kCompleteUser}));
        QVERIFY2(moveFocusTo(*wine, QStringLiteral("Tab"), "Password"), wine->output().constData());
        QVERIFY(sendKeys({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
                          SignInFixture::kPassword}));
        keepScreenshot(grabScreen(), QStringLiteral("sign-in-filled"));
        QVERIFY(sendKeys({QStringLiteral("key"), QStringLiteral("Return")}));

        QTRY_VERIFY_WITH_TIMEOUT(log.count("POST", "/api/auth/login/email") == 1, 60000);
        // The home tab loads its banners once the tab shell is up.
        QTRY_VERIFY_WITH_TIMEOUT(log.count("GET", "/api/media/findByMediaType/BANNER") >= 1, 60000);
        keepScreenshot(grabScreen(), QStringLiteral("home"));
        QCOMPARE(service.activeSessionCount(SignInFixture::kCompleteUser), 1);

        // The session went into the DPAPI file, not in the clear.
        const QString store = QDir(data.path()).filePath(QStringLiteral("secure_store.bin"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(store), 30000);
        wine->stop();
        QFile file(store);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray sealed = file.readAll();
        QVERIFY(!sealed.isEmpty());
        QVERIFY(!sealed.contains(SignInFixture::kCompleteUser.toUtf8()));
        QVERIFY(!sealed.contains("auth_token"));

        // The next start opens that file again and goes to the tab shell without signing in.
        log.clear();
        auto again = program(data, envFile);
        QVERIFY(again->start(programPath()));
        QTRY_VERIFY_WITH_TIMEOUT(log.count("GET", "/api/media/findByMediaType/BANNER") >= 1,
                                 120000);
        QCOMPARE(log.count("POST", "/api/auth/login/email"), 0);
        // The banners are asked for while the splash still stands over the tab shell.
        QImage home;
        QTRY_VERIFY_WITH_TIMEOUT(!SplashGradient::find(home = grabScreen()), 60000);
        keepScreenshot(home, QStringLiteral("home-after-restart"));
        QCOMPARE(service.activeSessionCount(SignInFixture::kCompleteUser), 1);
    }
};

int main(int argc, char** argv) {
    // This test looks at the Wine session's X server, where the program draws.
    const QByteArray display = WineProgram::display(QStringLiteral(VELORA_WINE_STATE));
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    WindowsProgramTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windows_program.moc"
