/*
 * MediaPlayer is the caller-thread face of a MediaPlayerCore living on the shared media thread.
 * Commands are posted to the core as queued calls; the core's signals come back queued, update
 * cached state here and are re-emitted. Video frames pass through a shared mailbox: on
 * frameWaiting the player takes what it holds and hands it to the sink. dispose schedules the
 * core's deletion without waiting.
 */
#include "platform/media_player.h"

#include "platform/media_player_core.h"
#include "platform/media_thread.h"

#include <QVideoSink>

namespace velora {

MediaPlayer::MediaPlayer(QObject* parent)
    : QObject(parent)
    , m_frames(std::make_shared<VideoFrameMailbox>()) {
    // Created without a parent, as Qt moves only parentless objects to another thread.
    m_core = new MediaPlayerCore(m_frames);
    // Connected before the core moves: each signal then reaches this object queued, and stops
    // reaching it once it is gone.
    connect(m_core, &MediaPlayerCore::engineCreated, this, [this](QMediaPlayer* engine) {
        m_engine = engine;
        Q_EMIT engineReady();
    });
    connect(m_core, &MediaPlayerCore::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                m_playbackState = state;
                Q_EMIT playbackStateChanged(state);
            });
    connect(m_core, &MediaPlayerCore::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                m_mediaStatus = status;
                Q_EMIT mediaStatusChanged(status);
            });
    connect(m_core, &MediaPlayerCore::positionChanged, this, [this](qint64 position) {
        m_position = position;
        Q_EMIT positionChanged(position);
    });
    connect(m_core, &MediaPlayerCore::durationChanged, this, [this](qint64 duration) {
        m_duration = duration;
        Q_EMIT durationChanged(duration);
    });
    connect(m_core, &MediaPlayerCore::sourceChanged, this,
            [this](const QUrl& source) { m_source = source; });
    connect(m_core, &MediaPlayerCore::errorOccurred, this, &MediaPlayer::errorOccurred);
    connect(m_core, &MediaPlayerCore::frameWaiting, this, &MediaPlayer::showWaitingFrame);
    // From here on the core's slots and queued calls run on the media thread.
    m_core->moveToThread(MediaThread::instance());
    // The engine is made on the media thread; m_engine stays null until engineReady arrives.
    post([](MediaPlayerCore& core) { core.createEngine(); });
}

MediaPlayer::~MediaPlayer() {
    dispose();
}

template <typename Call> void MediaPlayer::post(Call call) {
    // After dispose, commands are dropped silently.
    if (!m_core) {
        return;
    }
    // The core pointer and the call are captured by value, so the queued lambda does not touch
    // this object.
    MediaPlayerCore* core = m_core;
    // Queued in order on the core: a request made after the release never reaches it.
    QMetaObject::invokeMethod(
        core, [core, call] { call(*core); }, Qt::QueuedConnection);
}

void MediaPlayer::open(const QUrl& url) {
    post([url](MediaPlayerCore& core) { core.open(url); });
}

void MediaPlayer::play() {
    post([](MediaPlayerCore& core) { core.play(); });
}

void MediaPlayer::pause() {
    post([](MediaPlayerCore& core) { core.pause(); });
}

void MediaPlayer::setPosition(qint64 positionMs) {
    post([positionMs](MediaPlayerCore& core) { core.setPosition(positionMs); });
}

void MediaPlayer::setVideoOutput(QVideoSink* sink) {
    m_output = sink;
}

void MediaPlayer::showWaitingFrame() {
    const QVideoFrame frame = m_frames->take();
    // An invalid frame, or no sink set, leaves the sink untouched.
    if (m_output && frame.isValid()) {
        m_output->setVideoFrame(frame);
    }
}

void MediaPlayer::dispose() {
    if (!m_core) {
        return;
    }
    // Released on its own thread, after the requests queued before; nothing here waits.
    m_core->deleteLater();
    // Nulled so post and showWaitingFrame do nothing afterwards, and a second dispose returns at
    // once.
    m_core = nullptr;
    m_engine = nullptr;
    m_output = nullptr;
}

// Forwards to the core's static count, which covers all players.
int MediaPlayer::enginesAlive() {
    return MediaPlayerCore::enginesAlive();
}

} // namespace velora
