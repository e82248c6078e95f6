#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace velora {

class MediaPlayer;
class VideoController;
class VideoView;

// Plays one video from an address inside a page: playback starts as soon as the engine has
// opened it, in a view 0.3 of the window's height with the desktop controls. The address is
// read once; another video needs another control. Removing the control stops the playback
// and releases the player. Only http and https addresses are played.
class VideoPlayerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kHeightShare = 0.3;

    explicit VideoPlayerWidget(const QString& url, QWidget* parent = nullptr);
    ~VideoPlayerWidget() override;

    // Whether the control hands `url` to the engine at all.
    static bool isPlayable(const QString& url);

    QString url() const { return m_url; }
    MediaPlayer* player() const { return _player.get(); }
    // Null until the control is first drawn.
    VideoView* view() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _initializePlayer();
    void followWindowHeight();

    const QString m_url;
    std::unique_ptr<MediaPlayer> _player;
    VideoController* _controller = nullptr;
    VideoView* m_view = nullptr;
    QPointer<QWidget> m_watchedWindow;
};

} // namespace velora
