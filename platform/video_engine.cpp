#include "platform/video_engine.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace velora {

namespace {
bool& initialized() {
    static bool flag = false;
    return flag;
}
} // namespace

void VideoEngine::initialize() {
    // Qt Multimedia loads its backend at the first player; nothing heavy is done here so that
    // start-up stays quick.
    initialized() = true;
}

bool VideoEngine::isInitialized() {
    return initialized();
}

bool VideoEngine::hasAudioOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

std::unique_ptr<MediaPlayer> VideoEngine::createPlayer() {
    return std::make_unique<MediaPlayer>();
}

} // namespace velora
