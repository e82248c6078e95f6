/*
 * Paints a password show/hide eye by hand, with a slash across it while the text is hidden;
 * setTextHidden keeps the accessible name in step with the state and repaints.
 */
#include "presentation/widgets/eye_toggle_button.h"

#include <QPainter>
#include <QPainterPath>

namespace velora {

EyeToggleButton::EyeToggleButton(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Fixed at the 28 x 28 size hint, so no layout stretches the drawing.
    setFixedSize(sizeHint());
    // Run although the field already starts true, so the accessible name is set from the start.
    setTextHidden(true);
}

void EyeToggleButton::setTextHidden(bool hidden) {
    m_textHidden = hidden;
    setAccessibleName(hidden ? QStringLiteral("Tampilkan kata sandi")
                             : QStringLiteral("Sembunyikan kata sandi"));
    update();
}

void EyeToggleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor grey(0xFF9E9E9E);
    if (isDown()) {
        grey = grey.darker(130);
    }
    // A 20 x 20 eye centred in the button.
    const QPointF centre = QRectF(rect()).center();
    // Moves the origin to the eye's top-left so the drawing below uses 0 to 20 coordinates: in a
    // 28 x 28 button the eye starts at 4, 4.
    painter.translate(centre.x() - 10, centre.y() - 10);
    QPen pen(grey, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath lid;
    lid.moveTo(1, 10);
    lid.quadTo(10, 1, 19, 10);
    lid.quadTo(10, 19, 1, 10);
    painter.drawPath(lid);
    painter.setBrush(grey);
    painter.drawEllipse(QPointF(10, 10), 3, 3);
    if (m_textHidden) {
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(3, 2), QPointF(17, 18));
    }
    if (hasFocus()) {
        // Drops the eye offset so the focus ring hugs the whole button.
        painter.resetTransform();
        QColor ring(0xFF366CF6);
        ring.setAlphaF(0.5);
        painter.setPen(QPen(ring, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

} // namespace velora
