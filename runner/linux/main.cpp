// The host program on Linux: the engine project for the "data" folder beside the program, the
// main window created hidden and shown after the engine's first frame, and the event loop
// until the window closes.

#include "command_line.h"
#include "desktop_identity.h"
#include "engine_project.h"
#include "engine_window.h"
#include "termination_requests.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    // Diagnostics go to the terminal the program was started from; there is none to attach.

    // Before Qt takes its own options out of argv: the module gets every argument.
    std::vector<std::string> arguments = velora::CommandLineArgumentsUtf8(argc, argv);

    QApplication application(argc, argv);
    velora::ApplyDesktopIdentity();
    // The main window decides when the program ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    velora::EngineProject project("data");
    project.set_entry_point_arguments(std::move(arguments));

    velora::EngineWindow window(project);
    if (!window.Create(QStringLiteral("velora_apps"), QPoint(10, 10), QSize(1280, 720))) {
        return 1;
    }
    window.SetQuitWhenClosed(true);

    velora::TerminationRequests termination;
    QObject::connect(&termination, &velora::TerminationRequests::requested, window.GetHandle(),
                     &QWidget::close);

    QApplication::exec();
    return 0;
}
