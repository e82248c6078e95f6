#include "features/auth/widgets/drop_down_box.h"

#include <QPainter>
#include <QPainterPath>

namespace velora {

DropDownBox::DropDownBox(QWidget* parent)
    : QComboBox(parent) {}

void DropDownBox::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0xFF757575), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // The chevron is drawn after the base paint so it lies on top. Its centre sits 24 px in from
    // the right edge at mid height, and its points run from (-5, -2.5) through (0, 2.5) to (5,
    // -2.5) around that centre.
    const QPointF centre(width() - 24, height() / 2.0);
    QPainterPath chevron;
    chevron.moveTo(centre + QPointF(-5, -2.5));
    chevron.lineTo(centre + QPointF(0, 2.5));
    chevron.lineTo(centre + QPointF(5, -2.5));
    painter.drawPath(chevron);
}

} // namespace velora
