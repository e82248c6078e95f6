// A host that knows nothing of Qt: the engine creates the Qt application at the first
// controller and runs the module in it.

#include "engine_project.h"
#include "velora_engine.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

// Filled by startWithoutApplication before QTest runs and only checked afterwards.
// applicationBefore starts as true, so the first check fails unless the start really saw no
// application.
struct StartFacts {
    bool applicationBefore = true;
    bool widgetApplicationAfter = false;
    bool controllerCreated = false;
    bool viewStarted = false;
};

StartFacts g_facts;

// Must run while no QCoreApplication exists, which is why main calls it before anything else. It
// creates a 200 by 100 controller, records whether that call produced a QApplication, and checks
// that the module received the argument. fake_app stores its argv as the "fakeArguments" property
// of the root view.
void startWithoutApplication() {
    g_facts.applicationBefore = QCoreApplication::instance() != nullptr;
    velora::EngineProject project("runner_fixture/data");
    project.set_entry_point_arguments({"from a plain host"});
    const std::vector<const char*> argv = project.ArgumentPointers();
    const VeloraEngineProject description = project.Describe(argv);
    VeloraViewControllerRef controller = VeloraViewControllerCreate(200, 100, &description);
    g_facts.controllerCreated = controller != nullptr;
    g_facts.widgetApplicationAfter =
        qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (controller != nullptr) {
        auto* view = static_cast<QWidget*>(
            VeloraViewGetNativeWindow(VeloraViewControllerGetView(controller)));
        g_facts.viewStarted = view->property("fakeArguments").toStringList() ==
                              QStringList{QStringLiteral("from a plain host")};
        VeloraViewControllerDestroy(controller);
    }
}

} // namespace

class EngineApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void engineCreatesTheWidgetApplication() {
        QVERIFY(!g_facts.applicationBefore);
        QVERIFY(g_facts.controllerCreated);
        QVERIFY(g_facts.widgetApplicationAfter);
        QVERIFY(g_facts.viewStarted);
    }
};

// Uses QTest::qExec rather than QTEST_MAIN, because QTEST_MAIN would construct the application
// itself before the engine could.
int main(int argc, char** argv) {
    startWithoutApplication();
    EngineApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_engine_application.moc"
