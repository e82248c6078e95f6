#include "platform/video_controller.h"

#include "platform/media_player.h"

#include <QMediaPlayer>

namespace velora {

VideoController::VideoController(MediaPlayer& player, QObject* parent)
    : QObject(parent)
    , m_player(&player) {
    if (QMediaPlayer* media = engine()) {
        connect(media, &QMediaPlayer::playbackStateChanged, this,
                [this](QMediaPlayer::PlaybackState state) {
                    Q_EMIT playingChanged(state == QMediaPlayer::PlayingState);
                });
        connect(media, &QMediaPlayer::positionChanged, this, &VideoController::positionChanged);
        connect(media, &QMediaPlayer::durationChanged, this, &VideoController::durationChanged);
    }
}

QMediaPlayer* VideoController::engine() const {
    return m_player ? m_player->mediaPlayer() : nullptr;
}

void VideoController::setVideoOutput(QObject* output) {
    if (QMediaPlayer* media = engine()) {
        media->setVideoOutput(output);
    }
}

bool VideoController::isPlaying() const {
    const QMediaPlayer* media = engine();
    return media && media->playbackState() == QMediaPlayer::PlayingState;
}

qint64 VideoController::position() const {
    const QMediaPlayer* media = engine();
    return media ? media->position() : 0;
}

qint64 VideoController::duration() const {
    const QMediaPlayer* media = engine();
    return media ? media->duration() : 0;
}

void VideoController::togglePlayPause() {
    QMediaPlayer* media = engine();
    if (!media) {
        return;
    }
    if (media->playbackState() == QMediaPlayer::PlayingState) {
        media->pause();
    } else {
        media->play();
    }
}

void VideoController::seek(qint64 positionMs) {
    if (QMediaPlayer* media = engine()) {
        media->setPosition(positionMs);
    }
}

} // namespace velora
