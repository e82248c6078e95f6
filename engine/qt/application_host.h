#pragma once

namespace velora::engine {

// The Qt application the engine runs in. A Qt host brings its own; a host that knows nothing of
// Qt (a plain Windows program) gets one created here at the first need.
class ApplicationHost {
public:
    // False when a Qt application without widgets is running: the view cannot live there.
    static bool ensureWidgetApplication();
};

} // namespace velora::engine
