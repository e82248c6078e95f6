#pragma once

#include <QMediaPlayer>
#include <QMutex>
#include <QObject>
#include <QUrl>
#include <QVideoFrame>
#include <memory>

class QAudioOutput;
class QVideoSink;

namespace velora {

// The newest picture of a player, handed from the media thread to the window's thread. Only the
// newest one waits: a window that falls behind skips pictures instead of queueing them.
class VideoFrameMailbox {
public:
    // Stores `frame`; true when the window's thread has to be told (nothing was waiting).
    bool put(const QVideoFrame& frame);
    QVideoFrame take();

private:
    QMutex m_mutex;
    QVideoFrame m_frame;
    bool m_waiting = false;
};

// The engine's player and its sound and picture outputs, on the media thread. Everything here
// runs on that thread; the window's side (MediaPlayer) reaches it only by queued calls and hears
// from it only through its signals.
class MediaPlayerCore : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayerCore(std::shared_ptr<VideoFrameMailbox> frames);
    ~MediaPlayerCore() override;

    // Creates the engine's player; the first one of the process also starts the backend.
    void createEngine();
    void open(const QUrl& url);
    void play();
    void pause();
    void setPosition(qint64 positionMs);

    // Counts the engines' players that exist, on any thread.
    static int enginesAlive();

Q_SIGNALS:
    void engineCreated(QMediaPlayer* engine);
    void playbackStateChanged(QMediaPlayer::PlaybackState state);
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void sourceChanged(const QUrl& source);
    void errorOccurred(QMediaPlayer::Error error);
    void frameWaiting();

private:
    std::shared_ptr<VideoFrameMailbox> m_frames;
    QMediaPlayer* m_engine = nullptr;
    QAudioOutput* m_audio = nullptr;
    QVideoSink* m_sink = nullptr;
};

} // namespace velora
