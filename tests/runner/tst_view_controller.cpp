// The engine over Qt, driven through its C interface with the stand-in module.

#include "engine_project.h"
#include "velora_engine.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

namespace {

// std::unique_ptr calls its deleter only for a non-null pointer, so a failed
// VeloraViewControllerCreate is never passed to VeloraViewControllerDestroy.
struct ControllerDeleter {
    void operator()(VeloraViewController* controller) const {
        VeloraViewControllerDestroy(controller);
    }
};
using Controller = std::unique_ptr<VeloraViewController, ControllerDeleter>;

// The stand-in module's project, relative to the test program's folder like the host's.
velora::EngineProject fixtureProject(const QStringList& arguments = {}) {
    // The path is relative, like the host's, so the tests rely on it being resolved against the
    // program folder and not the working directory.
    velora::EngineProject project("runner_fixture/data");
    std::vector<std::string> texts;
    for (const QString& argument : arguments) {
        texts.push_back(argument.toStdString());
    }
    project.set_entry_point_arguments(texts);
    return project;
}

// The default 640x480 is the size used by the tests that do not check sizes.
Controller start(const velora::EngineProject& project, int width = 640, int height = 480) {
    // `argv` is a local that stays alive until VeloraViewControllerCreate returns, because the
    // description is built from it.
    const std::vector<const char*> argv = project.ArgumentPointers();
    const VeloraEngineProject description = project.Describe(argv);
    return Controller(VeloraViewControllerCreate(width, height, &description));
}

// The cast relies on the view's native window being a QWidget in this engine. The view tests read
// the fixture module's dynamic properties from that widget.
QWidget* viewWidget(const Controller& controller) {
    return static_cast<QWidget*>(
        VeloraViewGetNativeWindow(VeloraViewControllerGetView(controller.get())));
}

// onFrame fits VeloraFrameCallback. The user data is the counter itself, so each counter counts
// only the frames whose callback was set with it.
struct FrameCounter {
    int calls = 0;
    static void onFrame(void* counter) { ++static_cast<FrameCounter*>(counter)->calls; }
};

} // namespace

class ViewControllerTest : public QObject {
    Q_OBJECT
private slots:
    void runsTheEntryWithTheArguments_data();
    void runsTheEntryWithTheArguments();
    void relativePathsBelongToTheProgramFolder();
    void namedEntryPointIsUsed();
    void refusesWhatCannotStart_data();
    void refusesWhatCannotStart();
    void viewIsTheRequestedSizeAndHidden();
    void nextFrameCallbackRunsOnceAfterAFrameOffScreen();
    void nextFrameCallbackRunsAfterAFrameOnScreen();
    void laterCallbackReplacesEarlierOne();
    void registrarsAreKeptByName();
    void destroyingTheControllerRemovesTheModulesScreens();
    void reloadingFontsLaysTheTextOutAgain();
    void monitorDpiIsQtsLogicalDpi();
};

void ViewControllerTest::runsTheEntryWithTheArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("none") << QStringList();
    // The trailing empty QString checks that an empty argument is passed on rather than dropped.
    // The other entries check order, embedded spaces and non-ASCII text after the UTF-8 round
    // trip.
    QTest::newRow("in order, spaces and non-ASCII kept") << QStringList{
        QStringLiteral("alpha"), QStringLiteral("b c"), QStringLiteral("ünï ✓"), QString()};
}

void ViewControllerTest::runsTheEntryWithTheArguments() {
    QFETCH(QStringList, arguments);
    const Controller controller = start(fixtureProject(arguments));
    QVERIFY(controller);
    QVERIFY(VeloraViewControllerGetEngine(controller.get()) != nullptr);
    QWidget* view = viewWidget(controller);
    QVERIFY(view != nullptr);
    QCOMPARE(view->property("fakeEntry").toString(), QStringLiteral("default"));
    QCOMPARE(view->property("fakeStarts").toInt(), 1);
    QCOMPARE(view->property("fakeArguments").toStringList(), arguments);
    // Checks that the entry receives an argv array with a null pointer after the last argument.
    QVERIFY(view->property("fakeArgvEndsWithNull").toBool());
}

void ViewControllerTest::relativePathsBelongToTheProgramFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString startedIn = QDir::currentPath();
    // Moving the working directory to the temp folder makes any lookup relative to the working
    // directory fail or point elsewhere.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    const Controller controller = start(fixtureProject());
    // The working directory is restored before any QVERIFY, because a failing QVERIFY returns
    // early and would otherwise leave later tests in the temp folder.
    QDir::setCurrent(startedIn);
    QVERIFY(controller);
    QCOMPARE(viewWidget(controller)->property("fakeAssetsPath").toString(),
             QDir(programFolder).filePath(QStringLiteral("runner_fixture/data/app_assets")));
}

void ViewControllerTest::namedEntryPointIsUsed() {
    const velora::EngineProject project = fixtureProject();
    const std::vector<const char*> argv = project.ArgumentPointers();
    VeloraEngineProject description = project.Describe(argv);
    description.entry_point = "fake_app_alternative_main";
    const Controller controller(VeloraViewControllerCreate(100, 100, &description));
    QVERIFY(controller);
    QCOMPARE(viewWidget(controller)->property("fakeEntry").toString(),
             QStringLiteral("alternative"));
}

void ViewControllerTest::refusesWhatCannotStart_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("entry stops its start-up") << "entry fails";
    QTest::newRow("module file missing") << "no module";
    QTest::newRow("no module named") << "empty module";
    QTest::newRow("entry point missing") << "no entry";
    QTest::newRow("render option not supported") << "render option";
    QTest::newRow("thread option not supported") << "thread option";
    QTest::newRow("description from an older interface") << "short struct";
    QTest::newRow("negative size") << "negative size";
}

void ViewControllerTest::refusesWhatCannotStart() {
    QFETCH(QString, failure);
    const velora::EngineProject project =
        fixtureProject(failure == "entry fails" ? QStringList{"--fail"} : QStringList{});
    const std::vector<const char*> argv = project.ArgumentPointers();
    VeloraEngineProject description = project.Describe(argv);
    int width = 100;
    if (failure == "no module") {
        description.module_path = "runner_fixture/data/missing.so";
    } else if (failure == "empty module") {
        description.module_path = "";
    } else if (failure == "no entry") {
        description.entry_point = "no_such_entry";
    } else if (failure == "render option") {
        description.render_option = 1;
    } else if (failure == "thread option") {
        description.thread_option = 2;
    } else if (failure == "short struct") {
        // Makes struct_size smaller than the current struct by two int32_t fields, as a caller
        // built against an older header would report.
        description.struct_size = sizeof(VeloraEngineProject) - sizeof(int32_t) * 2;
    } else if (failure == "negative size") {
        width = -1;
    }
    const int widgetsBefore = QApplication::allWidgets().size();
    // Each refused start is expected to log a warning, and the pattern accepts any non-empty text.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".+")));
    const Controller controller(VeloraViewControllerCreate(width, 100, &description));
    // On a null result the unique_ptr destroys nothing, so the widget count below shows whether
    // the failed start removed what it created itself.
    QVERIFY(!controller);
    // Nothing of a failed start stays behind.
    QCOMPARE(QApplication::allWidgets().size(), widgetsBefore);
}

void ViewControllerTest::viewIsTheRequestedSizeAndHidden() {
    const Controller controller = start(fixtureProject(), 321, 123);
    QWidget* view = viewWidget(controller);
    QCOMPARE(view->size(), QSize(321, 123));
    QVERIFY(!view->isVisible());
}

void ViewControllerTest::nextFrameCallbackRunsOnceAfterAFrameOffScreen() {
    const Controller controller = start(fixtureProject());
    FrameCounter counter;
    VeloraEngineSetNextFrameCallback(VeloraViewControllerGetEngine(controller.get()),
                                     &FrameCounter::onFrame, &counter);
    // Nothing is drawn while the view is hidden and unchanged: nothing queued draws a frame.
    QCoreApplication::sendPostedEvents();
    // Both the posted events and the remaining queue are drained, so a frame that was only queued
    // would have run before the check.
    QCoreApplication::processEvents();
    QCOMPARE(counter.calls, 0);

    // A forced redraw draws a frame even while the view is hidden. qWaitFor keeps the event loop
    // running until the callback has run.
    VeloraViewControllerForceRedraw(controller.get());
    QVERIFY(QTest::qWaitFor([&] { return counter.calls == 1; }));
    QWidget* screen = viewWidget(controller)->findChild<QWidget*>(QStringLiteral("fake_screen"));
    // The fixture module's child widget counts its paints in the "paints" property, which shows
    // the frame reached the module's screen.
    QVERIFY(screen->property("paints").toInt() >= 1);
    QVERIFY(!viewWidget(controller)->isVisible());

    // The callback ran once: a later frame, seen by a callback set after it, does not run it.
    FrameCounter later;
    // A new callback is set only after the first one has run, so the next frame can only reach
    // `later`. If `counter` ran a second time, the callback would not be single-use.
    VeloraEngineSetNextFrameCallback(VeloraViewControllerGetEngine(controller.get()),
                                     &FrameCounter::onFrame, &later);
    VeloraViewControllerForceRedraw(controller.get());
    QVERIFY(QTest::qWaitFor([&] { return later.calls == 1; }));
    QCOMPARE(counter.calls, 1);
}

void ViewControllerTest::nextFrameCallbackRunsAfterAFrameOnScreen() {
    const Controller controller = start(fixtureProject());
    viewWidget(controller)->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewWidget(controller)));
    QCoreApplication::sendPostedEvents(); // the frame of the first exposure
    FrameCounter counter;
    VeloraEngineSetNextFrameCallback(VeloraViewControllerGetEngine(controller.get()),
                                     &FrameCounter::onFrame, &counter);
    VeloraViewControllerForceRedraw(controller.get());
    QVERIFY(QTest::qWaitFor([&] { return counter.calls == 1; }));
}

void ViewControllerTest::laterCallbackReplacesEarlierOne() {
    const Controller controller = start(fixtureProject());
    VeloraEngineRef engine = VeloraViewControllerGetEngine(controller.get());
    FrameCounter first;
    FrameCounter second;
    VeloraEngineSetNextFrameCallback(engine, &FrameCounter::onFrame, &first);
    // Setting a second callback before any frame replaces the first, so only `second` is called.
    VeloraEngineSetNextFrameCallback(engine, &FrameCounter::onFrame, &second);
    VeloraViewControllerForceRedraw(controller.get());
    QVERIFY(QTest::qWaitFor([&] { return second.calls == 1; }));
    QCOMPARE(first.calls, 0);

    VeloraEngineSetNextFrameCallback(engine, &FrameCounter::onFrame, &first);
    // Setting a null callback clears the pending one, so the next forced frame calls nothing.
    VeloraEngineSetNextFrameCallback(engine, nullptr, nullptr);
    VeloraViewControllerForceRedraw(controller.get());
    // A frame after that one, seen by a callback set later, has not run the cleared one.
    VeloraEngineSetNextFrameCallback(engine, &FrameCounter::onFrame, &second);
    VeloraViewControllerForceRedraw(controller.get());
    // Waiting for `second` to reach 2 shows that a frame after the cleared one was drawn, so
    // `first` staying at 0 means the cleared callback was not kept.
    QVERIFY(QTest::qWaitFor([&] { return second.calls == 2; }));
    QCOMPARE(first.calls, 0);
}

void ViewControllerTest::registrarsAreKeptByName() {
    const Controller controller = start(fixtureProject());
    VeloraEngineRef engine = VeloraViewControllerGetEngine(controller.get());
    // Asking for a name creates its registrar on first use and returns the same pointer for later
    // requests with that name.
    VeloraPluginRegistrarRef video = VeloraEngineGetPluginRegistrar(engine, "VideoViewPlugin");
    QVERIFY(video != nullptr);
    QCOMPARE(VeloraEngineGetPluginRegistrar(engine, "VideoViewPlugin"), video);
    QVERIFY(VeloraEngineGetPluginRegistrar(engine, "WebViewPlugin") != video);
    // An empty name gets no registrar.
    QCOMPARE(VeloraEngineGetPluginRegistrar(engine, ""), nullptr);

    // A registrar only counts as registered after VeloraPluginRegistrarMarkRegistered, not from
    // being handed out.
    QCOMPARE(VeloraEngineIsPluginRegistered(engine, "VideoViewPlugin"), 0);
    VeloraPluginRegistrarMarkRegistered(video);
    QCOMPARE(VeloraEngineIsPluginRegistered(engine, "VideoViewPlugin"), 1);
    QCOMPARE(VeloraEngineIsPluginRegistered(engine, "WebViewPlugin"), 0);
    QCOMPARE(VeloraEngineIsPluginRegistered(engine, "NeverAskedPlugin"), 0);

    // Each engine keeps its own.
    const Controller other = start(fixtureProject());
    QCOMPARE(VeloraEngineIsPluginRegistered(VeloraViewControllerGetEngine(other.get()),
                                            "VideoViewPlugin"),
             0);
}

void ViewControllerTest::destroyingTheControllerRemovesTheModulesScreens() {
    Controller controller = start(fixtureProject());
    QPointer<QWidget> view = viewWidget(controller);
    QPointer<QWidget> screen = view->findChild<QWidget*>(QStringLiteral("fake_screen"));
    QVERIFY(screen);
    // QPointer becomes null when its QObject is deleted, so both checks pass only if destroying
    // the controller deletes the view and its screen right away, without waiting for the event
    // loop.
    controller.reset();
    QVERIFY(view.isNull());
    QVERIFY(screen.isNull());
}

namespace {
// Counts the events of one type that pass through the objects it is installed on.
class EventTypeCounter : public QObject {
public:
    explicit EventTypeCounter(QEvent::Type type)
        : type_(type) {}
    int count = 0;

protected:
    // Returning false lets each event continue to its target, so the watched widget behaves as
    // without the filter.
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type_ ? 1 : 0;
        return false;
    }

private:
    QEvent::Type type_;
};
} // namespace

void ViewControllerTest::reloadingFontsLaysTheTextOutAgain() {
    const Controller controller = start(fixtureProject());
    QWidget* screen = viewWidget(controller)->findChild<QWidget*>(QStringLiteral("fake_screen"));
    EventTypeCounter fontChanges(QEvent::ApplicationFontChange);
    screen->installEventFilter(&fontChanges);
    VeloraEngineReloadSystemFonts(VeloraViewControllerGetEngine(controller.get()));
    // The count is checked right after the call with no event loop turn, so the font-change event
    // must reach the module's screen widget directly, and exactly once.
    QCOMPARE(fontChanges.count, 1);
}

void ViewControllerTest::monitorDpiIsQtsLogicalDpi() {
    QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(VeloraGetMonitorDpi(screen), uint32_t(qRound(screen->logicalDotsPerInch())));
    // A null monitor gives the same value as the primary screen.
    QCOMPARE(VeloraGetMonitorDpi(nullptr), VeloraGetMonitorDpi(screen));
    QCOMPARE(VeloraGetMonitorDpi(screen), 96u); // the offscreen platform's screen
}

QTEST_MAIN(ViewControllerTest)
#include "tst_view_controller.moc"
