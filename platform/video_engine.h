#pragma once

#include "platform/media_player.h"

#include <memory>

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
    // A new player; its sound goes to the default output when the machine has one.
    static std::unique_ptr<MediaPlayer> createPlayer();
};

} // namespace velora
