#pragma once

#include <QObject>
#include <QUrl>

class QAudioOutput;
class QMediaPlayer;

namespace velora {

// One media player of the video engine. Opening a media item starts playback at once.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    // Opens `url` and plays it without waiting for anything.
    void open(const QUrl& url);
    // Stops playback and releases the engine's resources without waiting for the source to
    // answer; the player is unusable afterwards.
    void dispose();
    bool isDisposed() const { return m_player == nullptr; }

    // The engine's player, for the controller that binds it to a view; null once disposed.
    QMediaPlayer* mediaPlayer() const { return m_player; }

private:
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
};

} // namespace velora
