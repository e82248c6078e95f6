/*
 * Paints a loading placeholder: a rounded block filled with a horizontal gradient whose light band
 * is moved by a looping animation. The animation runs from 0 to 1 over 1.5 s, and each value
 * becomes the phase that paintEvent reads. Showing the box starts the animation and hiding it
 * stops it, so a hidden box causes no repaints.
 */
#include "presentation/widgets/shimmer_box.h"

#include "presentation/themes/app_theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

namespace velora {

namespace {
constexpr int kSweepMs = 1500;
}

ShimmerBox::ShimmerBox(QWidget* parent)
    : QWidget(parent) {
    // Mouse presses pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sweep = new QVariantAnimation(this);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(kSweepMs);
    // A loop count of -1 repeats the sweep until it is stopped.
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toReal();
        update();
    });
}

void ShimmerBox::setCornerRadius(qreal radius) {
    m_cornerRadius = radius;
    update();
}

bool ShimmerBox::isAnimating() const {
    return m_sweep->state() == QAbstractAnimation::Running;
}

void ShimmerBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_sweep->start();
}

void ShimmerBox::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_sweep->stop();
}

void ShimmerBox::paintEvent(QPaintEvent*) {
    const bool dark = AppTheme::current().isDark;
    const QColor base = dark ? QColor(0x42, 0x42, 0x42) : QColor(0xE0, 0xE0, 0xE0);
    const QColor highlight = dark ? QColor(0x61, 0x61, 0x61) : QColor(0xF5, 0xF5, 0xF5);
    // The width is at least 1, so the gradient's span is never zero.
    const qreal width = std::max(1, this->width());
    // The band travels from beyond the left edge to beyond the right one.
    const qreal centre = -0.5 * width + m_phase * 2.0 * width;
    // The band spans 0.6 of the width. For example, at width 200 and phase 0.5 the centre is at
    // 100 and the band runs from 40 to 160. At phase 0 the centre is at -100, fully off the left
    // edge. Beyond the band, the default pad spread fills with the base colour.
    QLinearGradient gradient(centre - width * 0.3, 0, centre + width * 0.3, 0);
    gradient.setColorAt(0, base);
    gradient.setColorAt(0.5, highlight);
    gradient.setColorAt(1, base);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(rect(), m_cornerRadius, m_cornerRadius);
}

} // namespace velora
