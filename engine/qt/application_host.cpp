#include "application_host.h"

#include "engine_log.h"

#include <QApplication>

namespace velora::engine {

bool ApplicationHost::ensureWidgetApplication() {
    if (QCoreApplication::instance() == nullptr) {
        // Qt keeps references to argc and argv for the application's whole life.
        static int argc = 1;
        static char programName[] = "velora_engine";
        static char* argv[] = {programName, nullptr};
        // Lives until the process ends: the module's objects may outlast any one controller.
        new QApplication(argc, argv);
        return true;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        qCWarning(lcEngine) << "the running Qt application has no widgets; the view needs them";
        return false;
    }
    return true;
}

} // namespace velora::engine
