#pragma once

#include <QPixmap>
#include <QRectF>

class QPainter;

namespace velora {

// Draws `picture` so that it covers `area` entirely, keeping its proportions, centred and
// cropped where it sticks out (how the blue bands show their pattern picture).
void paintCovering(QPainter& painter, const QRectF& area, const QPixmap& picture);

} // namespace velora
