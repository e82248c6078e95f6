#include "platform/media_player.h"

#include "platform/video_engine.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace velora {

MediaPlayer::MediaPlayer(QObject* parent)
    : QObject(parent) {
    m_player = new QMediaPlayer(this);
    // Attaching sound without an output device crashes some backends.
    if (VideoEngine::hasAudioOutput()) {
        m_audio = new QAudioOutput(this);
        m_player->setAudioOutput(m_audio);
    }
}

MediaPlayer::~MediaPlayer() {
    dispose();
}

void MediaPlayer::open(const QUrl& url) {
    if (!m_player) {
        return;
    }
    m_player->setSource(url);
    m_player->play();
}

void MediaPlayer::dispose() {
    if (!m_player) {
        return;
    }
    // No stop() and no empty source first: both wait for the engine to settle in a paused
    // state, which an address that never answers holds up for a second on the UI thread.
    // Deleting takes the engine straight to its null state, which waits for nobody.
    m_player->setVideoOutput(nullptr);
    delete m_player;
    m_player = nullptr;
    delete m_audio;
    m_audio = nullptr;
}

} // namespace velora
