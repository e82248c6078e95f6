#pragma once

#include "engine_project.h"
#include "host_window.h"
#include "velora_engine.h"

namespace velora {

// The main window: runs the engine with the project inside its client area and shows itself
// once the engine has drawn its first frame.
class EngineWindow : public HostWindow {
public:
    explicit EngineWindow(const EngineProject& project);
    ~EngineWindow() override;

protected:
    bool OnCreate() override;
    void OnDestroy() override;
    bool HandleWindowEvent(QEvent* event) override;

private:
    void ReleaseController();

    EngineProject project_;
    VeloraViewControllerRef controller_ = nullptr;
};

} // namespace velora
