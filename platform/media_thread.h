#pragma once

class QThread;

namespace velora {

// The one thread the video engine's players live on. Opening an address, starting the engine's
// backend and releasing a player all wait for the video host or for the backend's plug-ins;
// here they hold up no window. Started at the first player, ended when the application goes.
class MediaThread {
public:
    // How long the application's end waits for the thread to let its players go.
    static constexpr int kExitWaitMs = 3000;

    static QThread* instance();
};

} // namespace velora
