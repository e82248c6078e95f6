/*
 * Draws an animated busy arc. A looping animation moves m_phase from 0 to 1 and each step
 * repaints, and paintEvent turns the phase into the arc's start angle and length. The animation
 * runs only between showEvent and hideEvent, so a hidden spinner causes no repaints.
 */
#include "presentation/widgets/progress_spinner.h"

#include "presentation/themes/app_theme.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

namespace velora {

namespace {
// One full cycle of the phase, in milliseconds: the arc turns twice and grows and shrinks once in
// it.
constexpr int kTurnMs = 1400;
constexpr qreal kStroke = 4.0;
} // namespace

ProgressSpinner::ProgressSpinner(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("progressSpinner"));
    setAccessibleName(QStringLiteral("Memuat"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    m_turn = new QVariantAnimation(this);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(1.0);
    m_turn->setDuration(kTurnMs);
    // A loop count of -1 repeats until stop() is called, so the phase wraps from 1 back to 0 each
    // cycle.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toReal();
        update();
    });
}

bool ProgressSpinner::isSpinning() const {
    return m_turn->state() == QAbstractAnimation::Running;
}

void ProgressSpinner::setColor(const QColor& color) {
    m_color = color;
    update();
}

QColor ProgressSpinner::color() const {
    // A default-constructed colour means none was set, so the theme's colour is read at each paint
    // and follows theme changes.
    return m_color.isValid() ? m_color : AppTheme::current().progressIndicator;
}

void ProgressSpinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_turn->start();
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_turn->stop();
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), kStroke, Qt::SolidLine, Qt::SquareCap);
    painter.setPen(pen);
    // Inset by half the pen width, because the stroke is centred on the path and would otherwise
    // be clipped at the widget's edge.
    const QRectF box =
        QRectF(rect()).adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    // The arc grows and shrinks while the whole turns: length 30..270 degrees.
    const qreal sweep = 30.0 + 240.0 * (0.5 - 0.5 * std::cos(m_phase * 2.0 * std::numbers::pi));
    // Starts at 12 o'clock and turns clockwise 720 degrees per cycle; e.g. phase 0.25 gives start
    // 90 - 180 = -90 (6 o'clock) and sweep 30 + 240 * 0.5 = 150.
    const qreal start = 90.0 - m_phase * 720.0;
    // QPainter takes angles in sixteenths of a degree, and a negative span runs clockwise from the
    // start.
    painter.drawArc(box, static_cast<int>(start * 16), static_cast<int>(-sweep * 16));
}

} // namespace velora
