/*
 * Builds a dark bar with a play/pause button, a position slider, a time label and a full-screen
 * button over a VideoController. Clicks and slider actions go to the controller, and the
 * controller's playing, position and duration signals come back to redraw the button and the
 * times. The held flag decides who owns the slider's value: while the user drags, controller
 * updates leave it alone, and the seek happens on release. Full-screen clicks are only re-emitted;
 * the owner reports the resulting state through setFullScreenShown.
 */
#include "platform/video_controls.h"

#include "platform/video_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <climits>

namespace velora {

namespace {

// Formats milliseconds as minutes:seconds with two-digit seconds and no hour field: 125000 gives
// 2:05, 3725000 gives 62:05, and a negative value gives 0:00.
QString clockText(qint64 ms) {
    const qint64 seconds = qMax<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QToolButton* controlButton(QWidget* parent, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize(QSize(20, 20));
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

VideoControls::VideoControls(VideoController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller) {
    setObjectName(QStringLiteral("videoControls"));
    setAutoFillBackground(true);
    QPalette bar = palette();
    bar.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    bar.setColor(QPalette::WindowText, Qt::white);
    bar.setColor(QPalette::ButtonText, Qt::white);
    setPalette(bar);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    m_playPause = controlButton(this, QStringLiteral("Putar"));
    connect(m_playPause, &QToolButton::clicked, this, [this]() { m_controller.togglePlayPause(); });
    row->addWidget(m_playPause);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setAccessibleName(QStringLiteral("Posisi video"));
    // The range stays empty until showTimes sets it from the controller's duration.
    m_slider->setRange(0, 0);
    connect(m_slider, &QSlider::sliderPressed, this, [this]() { m_sliderHeld = true; });
    // Seeks once, at the dropped position, rather than on each drag step.
    connect(m_slider, &QSlider::sliderReleased, this, [this]() {
        m_sliderHeld = false;
        m_controller.seek(m_slider->value());
    });
    // Covers clicks on the groove, the wheel and keys. Drags arrive as SliderMove and are left to
    // the release. Qt emits this before the value changes, so sliderPosition already holds the
    // target.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && !m_sliderHeld) {
            m_controller.seek(m_slider->sliderPosition());
        }
    });
    row->addWidget(m_slider, 1);

    m_time = new QLabel(this);
    m_time->setTextFormat(Qt::PlainText);
    row->addWidget(m_time);

    m_fullScreen = controlButton(this, QStringLiteral("Layar penuh"));
    connect(m_fullScreen, &QToolButton::clicked, this, &VideoControls::fullScreenToggled);
    row->addWidget(m_fullScreen);

    connect(&m_controller, &VideoController::playingChanged, this, &VideoControls::showPlaying);
    connect(&m_controller, &VideoController::positionChanged, this, &VideoControls::showTimes);
    connect(&m_controller, &VideoController::durationChanged, this, &VideoControls::showTimes);
    // The controller's signals arrive only on changes, so the state it already has is drawn once
    // here.
    showPlaying(m_controller.isPlaying());
    setFullScreenShown(false);
    showTimes();
}

QString VideoControls::timeText() const {
    return m_time->text();
}

void VideoControls::showPlaying(bool playing) {
    m_playPause->setIcon(
        style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    const QString name = playing ? QStringLiteral("Jeda") : QStringLiteral("Putar");
    m_playPause->setAccessibleName(name);
    m_playPause->setToolTip(name);
}

void VideoControls::showTimes() {
    const qint64 duration = m_controller.duration();
    const qint64 position = m_controller.position();
    // QSlider works in int, so durations beyond INT_MAX milliseconds are clamped; the label still
    // uses the full 64-bit values.
    m_slider->setRange(0, static_cast<int>(qMin<qint64>(duration, INT_MAX)));
    // While the slider is held, its thumb stays where the user put it instead of jumping back to
    // the playing position.
    if (!m_sliderHeld) {
        m_slider->setValue(static_cast<int>(qMin<qint64>(position, INT_MAX)));
    }
    m_time->setText(clockText(position) + QStringLiteral(" / ") + clockText(duration));
}

void VideoControls::setFullScreenShown(bool fullScreen) {
    m_fullScreen->setIcon(style()->standardIcon(fullScreen ? QStyle::SP_TitleBarNormalButton
                                                           : QStyle::SP_TitleBarMaxButton));
    const QString name =
        fullScreen ? QStringLiteral("Keluar layar penuh") : QStringLiteral("Layar penuh");
    m_fullScreen->setAccessibleName(name);
    m_fullScreen->setToolTip(name);
}

} // namespace velora
