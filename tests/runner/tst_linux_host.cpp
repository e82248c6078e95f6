// The Linux host's main window with the stand-in module: placement scaled by the screen's DPI,
// hidden until the engine's first frame, the engine's view filling it, closing and quitting.

#include "command_line.h"
#include "desktop_identity.h"
#include "engine_project.h"
#include "engine_window.h"
#include "register_all_plugins.h"
#include "velora_engine.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <map>

namespace {

// A fresh project on runner_fixture/data for each test, so no arguments carry over between tests.
// The module there, fake_app, writes what it receives onto the view.
velora::EngineProject fixtureProject(std::vector<std::string> arguments = {}) {
    velora::EngineProject project("runner_fixture/data");
    project.set_entry_point_arguments(std::move(arguments));
    return project;
}

// findChild searches all descendants by default, so the view is found at any depth below the
// top-level window. The result is null if the engine did not create it.
QWidget* engineView(const velora::EngineWindow& window) {
    return window.GetHandle()->findChild<QWidget*>(QStringLiteral("velora_engine_view"));
}

// The label that fake_app adds to the view; its "paints" property counts its paintEvent calls.
QWidget* fakeScreen(const velora::EngineWindow& window) {
    return window.GetHandle()->findChild<QWidget*>(QStringLiteral("fake_screen"));
}

// Remembers how often the module's screen had painted when the window was first shown.
class ShowWatcher : public QObject {
public:
    explicit ShowWatcher(const velora::EngineWindow& window)
        : window_(window) {}
    // -1 means no Show event has been seen yet. Only the first Show sets the value, so later shows
    // cannot overwrite it.
    int paintsWhenShown = -1;

protected:
    // Returns false so the Show event still reaches the window; the filter only observes.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && paintsWhenShown < 0) {
            paintsWhenShown = fakeScreen(window_)->property("paints").toInt();
        }
        return false;
    }

private:
    // Held by reference, so the watcher must not outlive the window.
    const velora::EngineWindow& window_;
};

} // namespace

class LinuxHostTest : public QObject {
    Q_OBJECT
private slots:
    void createdHiddenAtTheScaledPlace();
    void shownOnlyAfterTheFirstFrame();
    void engineViewFillsTheClientArea();
    void argumentsReachTheModule();
    void keyboardGoesToTheModulesScreen();
    void failingModuleMakesCreateFail();
    void closingReleasesTheEngineAndQuitsWithZero();
    void pluginsAreRegisteredInTheEngine();
    void commandLineArguments_data();
    void commandLineArguments();
    void desktopKnowsTheProgram();
};

// Position and size are the requested logical values times dpi/96, rounded down. At 120 DPI: 10 ×
// 1.25 = 12.5 gives 12, and 1280 × 1.25 gives 1600. At 168 DPI: 10 × 1.75 = 17.5 gives 17. A DPI
// with no row fails with a message instead of comparing.
void LinuxHostTest::createdHiddenAtTheScaledPlace() {
    // Run at several logical DPIs by the test's registrations (QT_FONT_DPI, Qt scaling off).
    const std::map<int, QRect> expected = {
        {96, QRect(10, 10, 1280, 720)},
        {120, QRect(12, 12, 1600, 900)},
        {144, QRect(15, 15, 1920, 1080)},
        {168, QRect(17, 17, 2240, 1260)},
    };
    // Rounded so that a fractional logical DPI still matches one of the integer keys.
    const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    const auto row = expected.find(dpi);
    QVERIFY2(row != expected.end(), qPrintable(QStringLiteral("no expectation for %1").arg(dpi)));

    velora::EngineWindow window(fixtureProject());
    QVERIFY(window.Create(QStringLiteral("velora_apps"), QPoint(10, 10), QSize(1280, 720)));
    QCOMPARE(window.GetHandle()->pos(), row->second.topLeft());
    QCOMPARE(window.GetHandle()->size(), row->second.size());
    QCOMPARE(window.GetHandle()->windowTitle(), QStringLiteral("velora_apps"));
    // Create leaves the window hidden; it becomes visible only later, from the event loop.
    QVERIFY(!window.GetHandle()->isVisible());
}

// The watcher is installed right after Create, while the window is still hidden, so it sees the
// first Show. No event loop has run yet, so the count is 0. qWaitFor then spins the loop until the
// window is visible, and a count of at least 1 at that Show proves that the module drew first.
void LinuxHostTest::shownOnlyAfterTheFirstFrame() {
    velora::EngineWindow window(fixtureProject());
    QVERIFY(window.Create(QStringLiteral("velora_apps"), QPoint(10, 10), QSize(1280, 720)));
    ShowWatcher watcher(window);
    window.GetHandle()->installEventFilter(&watcher);
    QCOMPARE(fakeScreen(window)->property("paints").toInt(), 0);
    QVERIFY(!window.GetHandle()->isVisible());

    QVERIFY(QTest::qWaitFor([&] { return window.GetHandle()->isVisible(); }));
    QVERIFY2(watcher.paintsWhenShown >= 1, "the window was shown before the module had drawn");
}

void LinuxHostTest::engineViewFillsTheClientArea() {
    velora::EngineWindow window(fixtureProject());
    QVERIFY(window.Create(QStringLiteral("velora_apps"), QPoint(10, 10), QSize(1280, 720)));
    QWidget* view = engineView(window);
    QVERIFY(view != nullptr);
    QCOMPARE(view->geometry(), window.ClientArea());
    // Focus is only required when the window is active, because the platform may not activate a
    // new window.
    QVERIFY(view->hasFocus() || !window.GetHandle()->isActiveWindow());

    QVERIFY(QTest::qWaitFor([&] { return window.GetHandle()->isVisible(); }));
    // The view follows the resize through events, so the test waits for the new size before
    // comparing it with the client area again.
    window.GetHandle()->resize(900, 500);
    QVERIFY(QTest::qWaitFor([&] { return view->size() == QSize(900, 500); }));
    QCOMPARE(view->geometry(), window.ClientArea());
}

void LinuxHostTest::argumentsReachTheModule() {
    // An argument with a space and a non-ASCII letter shows that arguments arrive unsplit and with
    // their characters intact.
    velora::EngineWindow window(fixtureProject({"first", "sëcond one"}));
    QVERIFY(window.Create(QStringLiteral("velora_apps"), QPoint(10, 10), QSize(1280, 720)));
    QCOMPARE(engineView(window)->property("fakeArguments").toStringList(),
             (QStringList{QStringLiteral("first"), QStringLiteral("sëcond one")}));
}

// keyClicks goes to whatever widget has focus, so reading the text back from fake_input proves
// that both focus and keys reached the module's line edit.
void LinuxHostTest::keyboardGoesToTheModulesScreen() {
    velora::EngineWindow window(fixtureProject());
    QVERIFY(window.Create(QStringLiteral("velora_apps"), QPoint(10, 10), QSize(1280, 720)));
    QVERIFY(QTest::qWaitFor([&] { return window.GetHandle()->isVisible(); }));
    window.GetHandle()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.GetHandle()));
    QWidget* input = window.GetHandle()->findChild<QWidget*>(QStringLiteral("fake_input"));
    QTRY_COMPARE(QApplication::focusWidget(), input);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed"));
    QCOMPARE(input->property("text").toString(), QStringLiteral("typed"));
}

void LinuxHostTest::failingModuleMakesCreateFail() {
    // QTest fails the test if an ignored message never appears, so these lines also assert that
    // both warnings are logged when fake_app returns 7 on "--fail".
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("stopped its start-up")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("did not start")));
    velora::EngineWindow window(fixtureProject({"--fail"}));
    QVERIFY(!window.Create(QStringLiteral("velora_apps"), QPoint(10, 10), QSize(1280, 720)));
}

// QPointer becomes null when its widget is deleted, which lets the test see what the engine
// destroyed. The zero-delay timer queues close() to run inside exec, as a user's close would. The
// guard ends the loop with 99 after ten seconds, so a hang fails the comparison instead of
// blocking. The top-level window may be deleted slightly later, so it is polled.
void LinuxHostTest::closingReleasesTheEngineAndQuitsWithZero() {
    velora::EngineWindow window(fixtureProject());
    QVERIFY(window.Create(QStringLiteral("velora_apps"), QPoint(10, 10), QSize(1280, 720)));
    window.SetQuitWhenClosed(true);
    QPointer<QWidget> screen = fakeScreen(window);
    QPointer<QWidget> topLevel = window.GetHandle();

    QVERIFY(QTest::qWaitFor([&] { return topLevel->isVisible(); }));

    // As the user closing it, from inside the event loop the host runs.
    QTimer::singleShot(0, topLevel, [&] { topLevel->close(); });
    QTimer guard;
    guard.callOnTimeout([] { QCoreApplication::exit(99); });
    guard.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(screen.isNull()); // the engine stopped with the module's screens
    QCOMPARE(window.GetHandle(), nullptr);
    QTRY_VERIFY(topLevel.isNull());
}

// Uses a bare controller without a window. Each name in served must be registered and each name in
// idle must not, so a plugin moving between the lists is caught.
void LinuxHostTest::pluginsAreRegisteredInTheEngine() {
    const velora::EngineProject project = fixtureProject();
    const std::vector<const char*> argv = project.ArgumentPointers();
    const VeloraEngineProject description = project.Describe(argv);
    VeloraViewControllerRef controller = VeloraViewControllerCreate(10, 10, &description);
    QVERIFY(controller != nullptr);
    VeloraEngineRef engine = VeloraViewControllerGetEngine(controller);
    velora::RegisterAllPlugins(engine);

    const char* served[] = {"ConnectivityMonitorPlugin", "SecureStoragePlugin",
                            "VideoViewPlugin",           "ScreenInformationPlugin",
                            "UrlLauncherPlugin",         "WindowManagerPlugin"};
    const char* idle[] = {"FileSelectorPlugin",   "FirebaseAuthPlugin",      "FirebaseCorePlugin",
                          "VideoLibrariesPlugin", "PermissionHandlerPlugin", "VolumeControlPlugin",
                          "WebViewPlugin"};
    for (const char* name : served) {
        QVERIFY2(VeloraEngineIsPluginRegistered(engine, name), name);
    }
    for (const char* name : idle) {
        QVERIFY2(!VeloraEngineIsPluginRegistered(engine, name), name);
    }
    VeloraViewControllerDestroy(controller);
}

// The program name is always dropped. An entry that is not valid UTF-8 becomes an empty string but
// keeps its place, so later arguments do not shift.
void LinuxHostTest::commandLineArguments_data() {
    QTest::addColumn<QByteArrayList>("argv");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("program name only") << QByteArrayList{"velora_apps"} << QByteArrayList{};
    QTest::newRow("in order without the program name")
        << QByteArrayList{"velora_apps", "one", "two words", "dr\xc3\xbc"}
        << QByteArrayList{"one", "two words", "dr\xc3\xbc"};
    QTest::newRow("not UTF-8 becomes empty")
        << QByteArrayList{"velora_apps", "ok", "bad\xff", "\xed\xa0\x80"}
        << QByteArrayList{"ok", "", ""};
}

void LinuxHostTest::commandLineArguments() {
    QFETCH(QByteArrayList, argv);
    QFETCH(QByteArrayList, expected);
    // Each pointer refers into the fetched QByteArray, which lives to the end of the function.
    // This gives the writable char* array that a real argv is.
    std::vector<char*> pointers;
    for (QByteArray& argument : argv) {
        pointers.push_back(argument.data());
    }
    const std::vector<std::string> arguments =
        velora::CommandLineArgumentsUtf8(static_cast<int>(pointers.size()), pointers.data());
    QByteArrayList got;
    for (const std::string& argument : arguments) {
        got.append(QByteArray::fromStdString(argument));
    }
    QCOMPARE(got, expected);
}

// The window class and application id that the desktop entry names (StartupWMClass, its file
// name), and a window icon in every theme size.
void LinuxHostTest::desktopKnowsTheProgram() {
    velora::ApplyDesktopIdentity();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("velora_apps"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("velora-apps"));
    // VELORA_DESKTOP_ENTRY is a path supplied by the build. Each key is matched with a newline on
    // both sides so that it counts only as a whole line. For example, "Icon=velora-apps-dark"
    // would not pass for "Icon=velora-apps".
    QFile entry(QStringLiteral(VELORA_DESKTOP_ENTRY));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    QVERIFY(text.contains("\nStartupWMClass=velora_apps\n"));
    QVERIFY(text.contains("\nIcon=velora-apps\n"));

    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    // Every listed theme size must be among the sizes the icon reports; other sizes may also be
    // present.
    const QList<QSize> drawn = icon.availableSizes();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QVERIFY2(drawn.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
}

// QTEST_MAIN builds the application before the first slot runs, unlike the engine test, which must
// start without one.
QTEST_MAIN(LinuxHostTest)
#include "tst_linux_host.moc"
