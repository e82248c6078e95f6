#include "presentation/widgets/clipped_header.h"

#include "core/assets/asset_images.h"
#include "presentation/widgets/cover_painting.h"

#include <QPainter>

namespace velora {

ClippedHeader::ClippedHeader(QWidget* parent)
    : ClippedHeader(QStringLiteral("assets/patterns/Star.png"), QColor(0xFF4361AD), parent) {}

ClippedHeader::ClippedHeader(const QString& patternAsset, const QColor& background, QWidget* parent)
    : QWidget(parent)
    , m_patternAsset(patternAsset)
    , m_background(background) {}

void ClippedHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(InvertedClipper().getClip(QSizeF(size())));
    painter.fillRect(rect(), m_background);
    paintCovering(painter, QRectF(rect()), AssetImages::pixmap(m_patternAsset));
}

} // namespace velora
