#pragma once

#include <QWidget>

class QVideoSink;
class QVideoWidget;

namespace velora {

class VideoController;
class VideoControls;

// The engine's video view over a controller: the picture scaled to fit inside the view and
// centred on black, with the desktop playback controls under it. Full screen makes the view
// a window of its own; Escape or the same control brings it back.
class VideoView : public QWidget {
    Q_OBJECT
public:
    explicit VideoView(VideoController& controller, QWidget* parent = nullptr);

    // The height of the whole view, controls included.
    void setViewHeight(int height);
    bool isFullScreenShown() const { return m_fullScreen; }
    void toggleFullScreen();

    // Where the pictures arrive, for whoever wants to look at them.
    QVideoSink* videoSink() const;
    VideoControls* controls() const { return m_controls; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVideoWidget* m_video = nullptr;
    VideoControls* m_controls = nullptr;
    bool m_fullScreen = false;
    int m_height = 0;
};

} // namespace velora
