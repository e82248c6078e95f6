#pragma once

#include "engine_project.h"
#include "velora_engine.h"
#include "win32_window.h"

#include <memory>

namespace velora {

// The main window: runs the engine with the project inside its client area, hands native
// plug-ins their registrars and shows itself once the engine has drawn its first frame.
class EngineWindow : public Win32Window {
public:
    explicit EngineWindow(const EngineProject& project);
    ~EngineWindow() override;

protected:
    LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                LPARAM lparam) noexcept override;
    bool OnCreate() override;
    void OnDestroy() override;

private:
    struct ControllerDeleter {
        void operator()(VeloraViewController* controller) const {
            VeloraViewControllerDestroy(controller);
        }
    };

    EngineProject project_;
    std::unique_ptr<VeloraViewController, ControllerDeleter> view_controller_;
};

} // namespace velora
