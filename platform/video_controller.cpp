/*
 * Wraps a MediaPlayer held through a QPointer. It forwards the player's position and duration
 * signals, turns each playback state change into a playing flag, and routes play, pause, seek and
 * video output to the player. Once the player is destroyed, every call does nothing and the
 * getters report false or 0.
 */
#include "platform/video_controller.h"

#include "platform/media_player.h"

#include <QVideoSink>
#include <QVideoWidget>

namespace velora {

VideoController::VideoController(MediaPlayer& player, QObject* parent)
    : QObject(parent)
    , m_player(&player) {
    // Fires on every state change, so going from paused to stopped emits playingChanged(false) a
    // second time.
    connect(&player, &MediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
            });
    connect(&player, &MediaPlayer::positionChanged, this, &VideoController::positionChanged);
    connect(&player, &MediaPlayer::durationChanged, this, &VideoController::durationChanged);
}

void VideoController::setVideoOutput(QObject* output) {
    if (!m_player) {
        return;
    }
    // A video widget is reached through its own sink. Any other object goes through qobject_cast
    // to QVideoSink, which yields null for an object that is not a sink.
    if (auto* widget = qobject_cast<QVideoWidget*>(output)) {
        m_player->setVideoOutput(widget->videoSink());
    } else {
        m_player->setVideoOutput(qobject_cast<QVideoSink*>(output));
    }
}

bool VideoController::isPlaying() const {
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

qint64 VideoController::position() const {
    return m_player ? m_player->position() : 0;
}

qint64 VideoController::duration() const {
    return m_player ? m_player->duration() : 0;
}

void VideoController::togglePlayPause() {
    if (!m_player) {
        return;
    }
    if (m_player->playbackState() == QMediaPlayer::PlayingState) {
        m_player->pause();
    } else {
        m_player->play();
    }
}

void VideoController::seek(qint64 positionMs) {
    if (m_player) {
        m_player->setPosition(positionMs);
    }
}

} // namespace velora
