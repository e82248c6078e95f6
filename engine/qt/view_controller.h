#pragma once

#include "velora_engine.h"

#include <QPointer>
#include <memory>

namespace velora::engine {

class Engine;
class EngineView;

// A running module in its view. Destroying the controller stops the module's screens by
// deleting the view they live in.
class ViewController {
public:
    // Null when the project is unusable, the module cannot be loaded or its entry stops.
    static std::unique_ptr<ViewController> create(int width, int height,
                                                  const VeloraEngineProject& project);
    ~ViewController();

    Engine* engine() const { return m_engine.get(); }
    EngineView* view() const { return m_view.data(); }
    void forceRedraw();

private:
    ViewController(std::unique_ptr<Engine> engine, EngineView* view);

    std::unique_ptr<Engine> m_engine;
    // The host may parent the view into its window; whichever goes first takes the view along.
    QPointer<EngineView> m_view;
};

} // namespace velora::engine
