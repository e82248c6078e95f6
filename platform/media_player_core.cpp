/*
 * Runs the engine's player on the media thread. Its state goes out as signals and its pictures go
 * through a shared mailbox. Each new picture overwrites the mailbox's one slot. frameWaiting fires
 * only when that slot was empty, so the window's thread is told once per take(), however many
 * pictures arrive in between. createEngine must run before open, play, pause or setPosition,
 * because these use the engine directly. A process-wide counter rises with each engine created and
 * falls when its core is destroyed.
 */
#include "platform/media_player_core.h"

#include "platform/video_engine.h"

#include <QAudioOutput>
#include <QVideoSink>
#include <atomic>

namespace velora {

namespace {
std::atomic<int>& engines() {
    static std::atomic<int> count{0};
    return count;
}
} // namespace

bool VideoFrameMailbox::put(const QVideoFrame& frame) {
    QMutexLocker lock(&m_mutex);
    m_frame = frame;
    // Returns whether nothing was waiting before. Put A gives true; put B before any take gives
    // false and replaces A; take then gives B, and the next put gives true again.
    return !std::exchange(m_waiting, true);
}

QVideoFrame VideoFrameMailbox::take() {
    QMutexLocker lock(&m_mutex);
    m_waiting = false;
    return std::exchange(m_frame, QVideoFrame());
}

MediaPlayerCore::MediaPlayerCore(std::shared_ptr<VideoFrameMailbox> frames)
    : m_frames(std::move(frames)) {}

MediaPlayerCore::~MediaPlayerCore() {
    if (!m_engine) {
        return;
    }
    // No stop() and no empty source first: both wait for the engine to settle in a paused
    // state, which an address that never answers holds up. Deleting takes the engine straight
    // to its null state.
    m_engine->setVideoSink(nullptr);
    // The engine is deleted before the audio output and sink it was given.
    delete m_engine;
    delete m_audio;
    delete m_sink;
    --engines();
}

void MediaPlayerCore::createEngine() {
    // A second call keeps the existing engine and emits nothing.
    if (m_engine) {
        return;
    }
    m_engine = new QMediaPlayer;
    ++engines();
    // Attaching sound without an output device crashes some backends.
    if (VideoEngine::hasAudioOutput()) {
        m_audio = new QAudioOutput;
        m_engine->setAudioOutput(m_audio);
    }
    m_sink = new QVideoSink;
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (m_frames->put(frame)) {
            Q_EMIT frameWaiting();
        }
    });
    m_engine->setVideoSink(m_sink);
    connect(m_engine, &QMediaPlayer::playbackStateChanged, this,
            &MediaPlayerCore::playbackStateChanged);
    connect(m_engine, &QMediaPlayer::mediaStatusChanged, this,
            &MediaPlayerCore::mediaStatusChanged);
    connect(m_engine, &QMediaPlayer::positionChanged, this, &MediaPlayerCore::positionChanged);
    connect(m_engine, &QMediaPlayer::durationChanged, this, &MediaPlayerCore::durationChanged);
    connect(m_engine, &QMediaPlayer::sourceChanged, this, &MediaPlayerCore::sourceChanged);
    connect(m_engine, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString&) { Q_EMIT errorOccurred(error); });
    Q_EMIT engineCreated(m_engine);
}

void MediaPlayerCore::open(const QUrl& url) {
    m_engine->setSource(url);
    m_engine->play();
}

void MediaPlayerCore::play() {
    m_engine->play();
}

void MediaPlayerCore::pause() {
    m_engine->pause();
}

void MediaPlayerCore::setPosition(qint64 positionMs) {
    m_engine->setPosition(positionMs);
}

int MediaPlayerCore::enginesAlive() {
    return engines();
}

} // namespace velora
