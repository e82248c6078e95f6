/*
 * Runs the engine in a Qt main window. OnCreate creates the view controller at the client area's
 * size, registers the plug-ins, makes the view's native widget the content, and shows the window
 * from the engine's next-frame callback. Events go to the engine first and to HostWindow after
 * that. The controller is released in OnDestroy and in the destructor.
 */
#include "engine_window.h"

#include "register_all_plugins.h"
#include "runner_log.h"

#include <QEvent>
#include <QWidget>

namespace velora {

EngineWindow::EngineWindow(const EngineProject& project)
    : project_(project) {}

EngineWindow::~EngineWindow() {
    // HostWindow's destructor also calls Destroy, but by then OnDestroy dispatches to the base
    // class only, so the controller has to be released here.
    ReleaseController();
}

bool EngineWindow::OnCreate() {
    if (!HostWindow::OnCreate()) {
        return false;
    }
    const QRect frame = ClientArea();

    // Drops a controller left from an earlier Create, so only one exists at a time.
    ReleaseController();
    // The description is built from argv, so argv stays in scope until the controller is created.
    const std::vector<const char*> argv = project_.ArgumentPointers();
    const VeloraEngineProject description = project_.Describe(argv);
    controller_ = VeloraViewControllerCreate(frame.width(), frame.height(), &description);
    VeloraEngineRef engine = VeloraViewControllerGetEngine(controller_);
    VeloraViewRef view = VeloraViewControllerGetView(controller_);
    if (engine == nullptr || view == nullptr) {
        qCWarning(lcRunner) << "the engine did not start";
        // controller_ is kept on this path; OnDestroy or the destructor releases it.
        return false;
    }
    RegisterAllPlugins(engine);
    SetContentWindow(static_cast<QWidget*>(VeloraViewGetNativeWindow(view)));

    // The lambda captures nothing, so it converts to a plain function pointer; `this` comes back
    // to it as the user data, and the window becomes visible only once something has been drawn.
    VeloraEngineSetNextFrameCallback(
        engine,
        [](void* window) {
            qCDebug(lcRunner) << "first frame drawn";
            static_cast<EngineWindow*>(window)->Show();
        },
        this);
    // After the callback is in place, so that a frame surely follows it.
    VeloraViewControllerForceRedraw(controller_);
    return true;
}

void EngineWindow::OnDestroy() {
    ReleaseController();
    HostWindow::OnDestroy();
}

bool EngineWindow::HandleWindowEvent(QEvent* event) {
    if (controller_ != nullptr) {
        intptr_t result = 0;
        // The Qt event type goes in as the message and the event pointer as lparam, with wparam 0.
        // When the engine takes the event, a nonzero result marks it consumed.
        if (VeloraEngineHandleTopLevelMessage(VeloraViewControllerGetEngine(controller_),
                                              GetHandle(), event->type(), 0,
                                              reinterpret_cast<intptr_t>(event), &result)) {
            return result != 0;
        }
    }
    // No font-change message exists here: Qt follows the installed fonts through fontconfig.
    return HostWindow::HandleWindowEvent(event);
}

void EngineWindow::ReleaseController() {
    if (controller_ != nullptr) {
        VeloraViewControllerDestroy(controller_);
        controller_ = nullptr;
    }
}

} // namespace velora
