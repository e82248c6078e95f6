#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

class QVideoSink;

namespace velora {

class MediaPlayerCore;
class VideoFrameMailbox;

// One media player of the video engine, as the window's thread sees it. The engine's player
// lives on the media thread (MediaThread): every request is queued to it and returns at once,
// and its state reaches this object through its signals, so neither an address that never
// answers nor the backend's start holds up a window. Opening a media item starts playback.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    // Opens `url` and plays it without waiting for anything.
    void open(const QUrl& url);
    void play();
    void pause();
    void setPosition(qint64 positionMs);
    // Where the pictures are shown; null shows none.
    void setVideoOutput(QVideoSink* sink);
    // Stops playback and lets the engine go on its own thread; the player is unusable
    // afterwards.
    void dispose();
    bool isDisposed() const { return m_core == nullptr; }

    // The engine's state as last heard from it.
    QMediaPlayer::PlaybackState playbackState() const { return m_playbackState; }
    QMediaPlayer::MediaStatus mediaStatus() const { return m_mediaStatus; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    QUrl source() const { return m_source; }

    // The engine's player once the media thread has made it, to watch its signals; it lives on
    // that thread and is never called from here. Null before and after.
    QMediaPlayer* mediaPlayer() const { return m_engine; }
    // How many of the engine's players exist, released ones not yet gone included.
    static int enginesAlive();

Q_SIGNALS:
    void playbackStateChanged(QMediaPlayer::PlaybackState state);
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void errorOccurred(QMediaPlayer::Error error);
    // The media thread has made the engine's player, so the video backend is running.
    void engineReady();

private:
    template <typename Call> void post(Call call);
    void showWaitingFrame();

    MediaPlayerCore* m_core = nullptr;
    std::shared_ptr<VideoFrameMailbox> m_frames;
    QPointer<QMediaPlayer> m_engine;
    QPointer<QVideoSink> m_output;
    QMediaPlayer::PlaybackState m_playbackState = QMediaPlayer::StoppedState;
    QMediaPlayer::MediaStatus m_mediaStatus = QMediaPlayer::NoMedia;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    QUrl m_source;
};

} // namespace velora
