/*
 * Builds icons by stroking shapes on a 24-unit grid into a transparent pixmap twice the requested
 * size. draw sets up the painter (antialiasing, the grid-to-pixmap scale, a 2-unit round-capped
 * pen, no brush) and each public function supplies only the strokes in grid units. The pixmap is
 * given device pixel ratio 2, so the icon is size×size logical pixels.
 */
#include "presentation/widgets/drawn_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace velora {

namespace {

constexpr qreal kGrid = 24.0;
constexpr qreal kStroke = 2.0;
constexpr qreal kScale = 2.0; // drawn at twice the size so it stays sharp on dense screens

// Example: size 20 gives a 40×40 pixmap and a scale of 20×2/24 ≈ 1.67, so grid point (12, 12)
// lands on pixel (20, 20), the centre.
QIcon draw(const QColor& color, int size, const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(QSize(size, size) * kScale);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size * kScale / kGrid, size * kScale / kGrid);
        // The pen width is in grid units, so the stroke grows with size: at size 20, 2 units
        // become about 3.3 pixmap pixels.
        painter.setPen(QPen(color, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        paint(painter);
    }
    pixmap.setDevicePixelRatio(kScale);
    return QIcon(pixmap);
}

// Draws a shaft from fromX to toX and two 6-unit barbs at toX; the sign of head turns the barbs
// back towards fromX. Example: arrow(4, 20, 12) gives head -6, so the barbs run from (14, 6) and
// (14, 18) to the tip (20, 12).
void arrow(QPainter& painter, qreal fromX, qreal toX, qreal y) {
    const qreal head = toX > fromX ? -6.0 : 6.0;
    painter.drawLine(QPointF(fromX, y), QPointF(toX, y));
    QPainterPath tip;
    tip.moveTo(toX + head, y - 6.0);
    tip.lineTo(toX, y);
    tip.lineTo(toX + head, y + 6.0);
    painter.drawPath(tip);
}

} // namespace

QIcon DrawnIcons::arrowForward(const QColor& color, int size) {
    return draw(color, size, [](QPainter& painter) { arrow(painter, 4.0, 20.0, 12.0); });
}

QIcon DrawnIcons::arrowBack(const QColor& color, int size) {
    return draw(color, size, [](QPainter& painter) { arrow(painter, 20.0, 4.0, 12.0); });
}

QIcon DrawnIcons::devices(const QColor& color, int size) {
    return draw(color, size, [](QPainter& painter) {
        // A screen with a stand line under it, and a narrow upright rectangle to its right.
        painter.drawRoundedRect(QRectF(2.0, 4.0, 14.0, 10.0), 1.0, 1.0);
        painter.drawLine(QPointF(1.0, 18.0), QPointF(14.0, 18.0));
        painter.drawLine(QPointF(9.0, 14.0), QPointF(9.0, 18.0));
        painter.drawRoundedRect(QRectF(17.0, 8.0, 5.0, 11.0), 1.0, 1.0);
    });
}

QIcon DrawnIcons::logout(const QColor& color, int size) {
    // An open frame on the left, then an arrow leaving it from x 9 to the right.
    return draw(color, size, [](QPainter& painter) {
        QPainterPath frame;
        frame.moveTo(11.0, 4.0);
        frame.lineTo(4.0, 4.0);
        frame.lineTo(4.0, 20.0);
        frame.lineTo(11.0, 20.0);
        painter.drawPath(frame);
        arrow(painter, 9.0, 21.0, 12.0);
    });
}

QIcon DrawnIcons::close(const QColor& color, int size) {
    return draw(color, size, [](QPainter& painter) {
        painter.drawLine(QPointF(6.0, 6.0), QPointF(18.0, 18.0));
        painter.drawLine(QPointF(18.0, 6.0), QPointF(6.0, 18.0));
    });
}

QIcon DrawnIcons::chevronLeft(const QColor& color, int size) {
    return draw(color, size, [](QPainter& painter) {
        // Chevrons and the check mark are open three-point polylines; the brush is off, so nothing
        // is filled.
        const QPointF points[] = {{15.0, 6.0}, {9.0, 12.0}, {15.0, 18.0}};
        painter.drawPolyline(points, 3);
    });
}

QIcon DrawnIcons::chevronRight(const QColor& color, int size) {
    return draw(color, size, [](QPainter& painter) {
        const QPointF points[] = {{9.0, 6.0}, {15.0, 12.0}, {9.0, 18.0}};
        painter.drawPolyline(points, 3);
    });
}

QIcon DrawnIcons::checkMark(const QColor& color, int size) {
    return draw(color, size, [](QPainter& painter) {
        const QPointF points[] = {{5.0, 12.5}, {10.0, 17.5}, {19.5, 7.0}};
        painter.drawPolyline(points, 3);
    });
}

QIcon DrawnIcons::bell(const QColor& color, int size) {
    return draw(color, size, [](QPainter& painter) {
        QPainterPath body;
        body.moveTo(5.0, 17.0);
        body.lineTo(5.0, 11.0);
        body.cubicTo(5.0, 7.0, 8.0, 4.0, 12.0, 4.0);
        body.cubicTo(16.0, 4.0, 19.0, 7.0, 19.0, 11.0);
        body.lineTo(19.0, 17.0);
        // Closing runs back along y 17 from (19, 17) to (5, 17); the rim line below then reaches 2
        // further out on each side.
        body.closeSubpath();
        painter.drawPath(body);
        painter.drawLine(QPointF(3.0, 17.0), QPointF(21.0, 17.0));
        // Angles are in sixteenths of a degree: starting at 180° and sweeping 180° draws the lower
        // half of the 4×3 ellipse below the rim.
        painter.drawArc(QRectF(10.0, 18.0, 4.0, 3.0), 180 * 16, 180 * 16);
        painter.drawLine(QPointF(12.0, 2.0), QPointF(12.0, 4.0));
    });
}

QIcon DrawnIcons::missingImage(const QColor& color, int size) {
    // A picture frame with a mountain line inside, crossed by a diagonal over the whole grid.
    return draw(color, size, [](QPainter& painter) {
        painter.drawRoundedRect(QRectF(3.0, 4.0, 18.0, 16.0), 2.0, 2.0);
        QPainterPath mountain;
        mountain.moveTo(6.0, 17.0);
        mountain.lineTo(10.0, 11.0);
        mountain.lineTo(13.0, 15.0);
        mountain.lineTo(15.0, 13.0);
        mountain.lineTo(18.0, 17.0);
        painter.drawPath(mountain);
        painter.drawLine(QPointF(2.0, 2.0), QPointF(22.0, 22.0));
    });
}

} // namespace velora
