/*
 * Covers an area the way the header band covers itself, but for any rectangle. The clip is
 * narrowed with IntersectClip so a clip the caller already set still holds, and save/restore
 * removes it again afterwards.
 */
#include "presentation/widgets/cover_painting.h"

#include <QPainter>

namespace velora {

void paintCovering(QPainter& painter, const QRectF& area, const QPixmap& picture) {
    if (picture.isNull()) {
        return;
    }
    QSizeF shown = picture.deviceIndependentSize();
    shown.scale(area.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(area.x() + (area.width() - shown.width()) / 2.0,
                        area.y() + (area.height() - shown.height()) / 2.0, shown.width(),
                        shown.height());
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
    painter.restore();
}

} // namespace velora
