#pragma once

#include <QObject>
#include <QPointer>

class QObject;

namespace velora {

class MediaPlayer;

// Binds a media player to a video view and carries the playback controls' requests to it.
class VideoController : public QObject {
    Q_OBJECT
public:
    explicit VideoController(MediaPlayer& player, QObject* parent = nullptr);

    // Where the player's pictures go (a video widget or a video sink).
    void setVideoOutput(QObject* output);

    bool isPlaying() const;
    qint64 position() const;
    qint64 duration() const;
    void togglePlayPause();
    void seek(qint64 positionMs);

Q_SIGNALS:
    void playingChanged(bool playing);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);

private:
    QPointer<MediaPlayer> m_player;
};

} // namespace velora
