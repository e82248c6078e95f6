#pragma once

#include <QPainterPath>
#include <QSizeF>

namespace velora {

// The outline that cuts the bottom of the blue headers: the area ends 20 above its bottom edge
// except at its two lower corners, which reach down to the bottom in concave curves 30 wide.
class InvertedClipper {
public:
    QPainterPath getClip(const QSizeF& size) const;
};

} // namespace velora
