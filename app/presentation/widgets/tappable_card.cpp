/*
 * Makes a whole card one button. QAbstractButton handles press, release and keyboard activation,
 * and the clicked signal runs the stored action. Size hints come from the layout set on the card,
 * so it measures like a plain container. paintEvent draws the card shape with a thin border and,
 * while the card has focus, an outline in the primary colour.
 */
#include "presentation/widgets/tappable_card.h"

#include "presentation/themes/app_theme.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>

namespace velora {

TappableCard::TappableCard(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // Strong focus lets both Tab and clicks focus the card, so it can also be activated from the
    // keyboard.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap) {
            // The action may close the page that holds this card.
            auto action = m_onTap;
            action();
        }
    });
}

void TappableCard::setCornerRadius(qreal radius, Corners corners) {
    m_radius = radius;
    m_corners = corners;
    update();
}

QSize TappableCard::sizeHint() const {
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

QSize TappableCard::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QAbstractButton::minimumSizeHint();
}

void TappableCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-wide border on whole pixels, so it is not clipped at the
    // widget's edges.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    if (m_corners == Corners::All) {
        shape.addRoundedRect(area, m_radius, m_radius);
    } else {
        // With top corners only, the path starts at the bottom-left and rises to the first
        // rounding. It curves through each top corner with a quadratic curve and closes along
        // square bottom corners.
        shape.moveTo(area.bottomLeft());
        shape.lineTo(area.left(), area.top() + m_radius);
        shape.quadTo(area.topLeft(), QPointF(area.left() + m_radius, area.top()));
        shape.lineTo(area.right() - m_radius, area.top());
        shape.quadTo(area.topRight(), QPointF(area.right(), area.top() + m_radius));
        shape.lineTo(area.bottomRight());
        shape.closeSubpath();
    }
    const AppTheme& theme = AppTheme::current();
    painter.setPen(
        QPen(theme.isDark ? QColor::fromRgba(0x33FFFFFF) : QColor::fromRgba(0x1F000000), 1));
    painter.setBrush(theme.cardColor);
    painter.drawPath(shape);
    if (hasFocus()) {
        painter.setPen(QPen(theme.primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}

} // namespace velora
