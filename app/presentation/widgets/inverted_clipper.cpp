/*
 * Traces the clip from the top left: the sides reach the bottom corners, and quadratic curves join
 * them to a bottom edge raised 20.
 */
#include "presentation/widgets/inverted_clipper.h"

namespace velora {

QPainterPath InvertedClipper::getClip(const QSizeF& size) const {
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, h);
    path.quadTo(0, h - 20, 30, h - 20);
    path.lineTo(w - 30, h - 20);
    path.quadTo(w, h - 20, w, h);
    path.lineTo(w, 0);
    path.closeSubpath();
    return path;
}

} // namespace velora
