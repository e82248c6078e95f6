#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;

namespace velora {

class MediaPlayer;
class VideoController;
class VideoView;
class WindowResizeWatch;

// Plays one video from an address inside a page: playback starts as soon as the engine has
// opened it, in a view 0.3 of the window's height with the desktop controls. The address is
// read once; another video needs another control. Removing the control stops the playback
// and releases the player. Only http and https addresses are played. When the engine cannot
// play the address (or cannot play video at all on this machine), or the address is not on the
// web, the control says so in place of the picture; the page goes on.
class VideoPlayerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kHeightShare = 0.3;
    static inline const QString kCannotPlayText = QStringLiteral("Video tidak dapat diputar.");

    explicit VideoPlayerWidget(const QString& url, QWidget* parent = nullptr);
    ~VideoPlayerWidget() override;

    // Whether the control hands `url` to the engine at all.
    static bool isPlayable(const QString& url);

    QString url() const { return m_url; }
    MediaPlayer* player() const { return _player.get(); }
    // Null until the control is first drawn and the video backend runs.
    VideoView* view() const { return m_view; }
    // Null while nothing has failed.
    QLabel* cannotPlayNotice() const { return m_notice; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _initializePlayer();
    void buildView();
    void followWindowHeight();
    void showCannotPlay();

    const QString m_url;
    std::unique_ptr<MediaPlayer> _player;
    VideoController* _controller = nullptr;
    VideoView* m_view = nullptr;
    QLabel* m_notice = nullptr;
    WindowResizeWatch* m_windowWatch = nullptr;
    bool m_shown = false;
};

} // namespace velora
