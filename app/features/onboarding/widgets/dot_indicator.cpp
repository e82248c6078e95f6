/*
 * Draws one page dot whose width and colour follow a single amount from 0 to 1, moved by a linear
 * 300 ms animation. The animation's values go through applyAmount, which stores the amount,
 * resizes the widget and repaints. paintEvent then reads the stored amount through barWidth and
 * barColor.
 */
#include "features/onboarding/widgets/dot_indicator.h"

#include "presentation/themes/app_theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace velora {

namespace {
QColor mix(const QColor& from, const QColor& to, qreal t) {
    // Straight per-channel blend in floating point: t = 0.5 gives the colour halfway between the
    // grey and the theme's primary.
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}
} // namespace

DotIndicator::DotIndicator(int currentIndex, int index, QWidget* parent)
    : QWidget(parent)
    , m_currentIndex(currentIndex)
    , m_index(index) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyAmount(value.toReal()); });
    // The starting state is applied directly, without animating.
    applyAmount(isActive() ? 1.0 : 0.0);
}

QColor DotIndicator::activeColor() {
    return AppTheme::current().primary;
}

QColor DotIndicator::inactiveColor() {
    return QColor(0xFF9E9E9E);
}

void DotIndicator::setCurrentIndex(int currentIndex) {
    const bool wasActive = isActive();
    m_currentIndex = currentIndex;
    // A move between two other slides leaves an inactive dot untouched.
    if (wasActive == isActive()) {
        return;
    }
    m_animation->stop();
    // Starting from the present amount lets a reversal mid-animation continue from where the bar
    // is, though it still runs the full 300 ms.
    m_animation->setStartValue(m_activeAmount);
    m_animation->setEndValue(isActive() ? 1.0 : 0.0);
    m_animation->start();
}

qreal DotIndicator::barWidth() const {
    // Linear between 7 and 35: an amount of 0.5 gives 7 + 28 × 0.5 = 21.
    return kInactiveWidth + (kActiveWidth - kInactiveWidth) * m_activeAmount;
}

QColor DotIndicator::barColor() const {
    return mix(inactiveColor(), activeColor(), m_activeAmount);
}

void DotIndicator::applyAmount(qreal activeAmount) {
    m_activeAmount = activeAmount;
    // The widget's fixed size follows the bar at each step: 21 wide plus two margins of 4 makes 29
    // by 8.
    setFixedSize(qRound(barWidth()) + 2 * kMargin, kHeight);
    update();
}

void DotIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(barColor());
    painter.drawRoundedRect(QRectF(kMargin, 0, barWidth(), kHeight), 4, 4);
}

} // namespace velora
