#pragma once

namespace velora {

// The video engine behind embedded players. Initialised once at start-up; players are
// created by the screens that show them.
class VideoEngine {
public:
    static void initialize();
    static bool isInitialized();
    // Whether the machine has an audio output a player may attach to (the FFmpeg backend
    // crashes on audio without one).
    static bool hasAudioOutput();
};

} // namespace velora
