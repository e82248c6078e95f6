/*
 * Creates the engine's view controller at the client area's size, registers the plug-ins, embeds
 * the view's native window, and shows the top-level window from the engine's next-frame callback.
 * Window messages reach the engine first; whatever it leaves goes to Win32Window.
 */
#include "engine_window.h"

#include "register_all_plugins.h"

namespace velora {

EngineWindow::EngineWindow(const EngineProject& project)
    : project_(project) {}

EngineWindow::~EngineWindow() {
    // Reset here because the base destructor's Destroy reaches only Win32Window::OnDestroy.
    view_controller_.reset();
}

bool EngineWindow::OnCreate() {
    if (!Win32Window::OnCreate()) {
        return false;
    }
    const RECT frame = ClientArea();

    const std::vector<const char*> argv = project_.ArgumentPointers();
    const VeloraEngineProject description = project_.Describe(argv);
    // reset destroys any earlier controller through ControllerDeleter once the new one is held.
    view_controller_.reset(VeloraViewControllerCreate(frame.right - frame.left,
                                                      frame.bottom - frame.top, &description));
    VeloraEngineRef engine = VeloraViewControllerGetEngine(view_controller_.get());
    VeloraViewRef view = VeloraViewControllerGetView(view_controller_.get());
    // The controller stays held on this path and goes in OnDestroy or the destructor.
    if (engine == nullptr || view == nullptr) {
        return false;
    }
    RegisterAllPlugins(engine);
    SetContentWindow(static_cast<HWND>(VeloraViewGetNativeWindow(view)));

    VeloraEngineSetNextFrameCallback(
        engine, [](void* window) { static_cast<EngineWindow*>(window)->Show(); }, this);
    // After the callback is in place, so that a frame surely follows it.
    VeloraViewControllerForceRedraw(view_controller_.get());
    return true;
}

void EngineWindow::OnDestroy() {
    view_controller_.reset();
    Win32Window::OnDestroy();
}

LRESULT EngineWindow::HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                          LPARAM lparam) noexcept {
    if (view_controller_) {
        VeloraEngineRef engine = VeloraViewControllerGetEngine(view_controller_.get());
        intptr_t result = 0;
        if (VeloraEngineHandleTopLevelMessage(engine, window, message, wparam, lparam, &result)) {
            // A handled message returns the engine's result and skips all other handling.
            return result;
        }
    }
    // Reached only when the engine left WM_FONTCHANGE unhandled. The engine then reloads the
    // system fonts, and the base class still sees the message.
    if (message == WM_FONTCHANGE && view_controller_) {
        VeloraEngineReloadSystemFonts(VeloraViewControllerGetEngine(view_controller_.get()));
    }
    return Win32Window::HandleWindowMessage(window, message, wparam, lparam);
}

} // namespace velora
