#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace velora {

class VideoController;

// The desktop playback controls under a video: play or pause, the position slider with the
// times, and the switch to and from full screen.
class VideoControls : public QWidget {
    Q_OBJECT
public:
    explicit VideoControls(VideoController& controller, QWidget* parent = nullptr);

    QToolButton* playPauseButton() const { return m_playPause; }
    QToolButton* fullScreenButton() const { return m_fullScreen; }
    QSlider* positionSlider() const { return m_slider; }
    QString timeText() const;

    void setFullScreenShown(bool fullScreen);

Q_SIGNALS:
    void fullScreenToggled();

private:
    void showPlaying(bool playing);
    void showTimes();

    VideoController& m_controller;
    QToolButton* m_playPause = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_time = nullptr;
    QToolButton* m_fullScreen = nullptr;
    bool m_sliderHeld = false;
};

} // namespace velora
