/*
 * Stacks a black, aspect-keeping video widget over the VideoControls and hands that widget to the
 * controller as its output. Full screen turns the view itself into a top-level window and back;
 * the caller's fixed height is set aside meanwhile and restored afterwards.
 */
#include "platform/video_view.h"

#include "platform/video_controller.h"
#include "platform/video_controls.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace velora {

VideoView::VideoView(VideoController& controller, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("videoView"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_video = new QVideoWidget(this);
    m_video->setAspectRatioMode(Qt::KeepAspectRatio);
    m_video->setAutoFillBackground(true);
    m_video->setPalette(black);
    m_video->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(m_video, 1);
    m_controls = new VideoControls(controller, this);
    column->addWidget(m_controls);
    connect(m_controls, &VideoControls::fullScreenToggled, this, &VideoView::toggleFullScreen);
    controller.setVideoOutput(m_video);
}

void VideoView::setViewHeight(int height) {
    // Remembered so that leaving full screen can restore it; while full screen, only the stored
    // value changes.
    m_height = height;
    if (!m_fullScreen) {
        setFixedHeight(height);
    }
}

QVideoSink* VideoView::videoSink() const {
    return m_video->videoSink();
}

void VideoView::toggleFullScreen() {
    m_fullScreen = !m_fullScreen;
    if (m_fullScreen) {
        // Lifts the fixed height, which would otherwise keep the window from growing to the
        // screen's height.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setWindowFlag(Qt::Window, true);
        showFullScreen();
    } else {
        setWindowFlag(Qt::Window, false);
        showNormal();
        setFixedHeight(m_height);
        // Changing the Window flag reparents the widget and hides it, so it has to be shown again.
        show();
    }
    m_controls->setFullScreenShown(m_fullScreen);
}

void VideoView::keyPressEvent(QKeyEvent* event) {
    // Escape only leaves full screen. Every other key, and Escape in the normal view, goes on to
    // QWidget.
    if (event->key() == Qt::Key_Escape && m_fullScreen) {
        toggleFullScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace velora
