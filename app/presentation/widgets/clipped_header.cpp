/*
 * Paints a header band: the background colour, clipped to the outline InvertedClipper gives for
 * the widget's size, then a pattern picture that covers the band. The one-argument constructor
 * delegates with a fixed asset and colour.
 */
#include "presentation/widgets/clipped_header.h"

#include "core/assets/asset_images.h"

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
    // Set before the fill, so both the colour and the picture stay inside the cut outline.
    painter.setClipPath(InvertedClipper().getClip(QSizeF(size())));
    painter.fillRect(rect(), m_background);
    const QPixmap pattern = AssetImages::pixmap(m_patternAsset);
    // A picture that fails to load leaves just the clipped colour.
    if (pattern.isNull()) {
        return;
    }
    // Cover the whole band, cropping what sticks out, centred.
    QSizeF shown = pattern.deviceIndependentSize();
    // Example: a 100×50 picture in a 400×120 band scales by the larger ratio, 4, to 400×200, so it
    // starts at y -40 and 40 is cropped top and bottom.
    shown.scale(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0,
                        shown.width(), shown.height());
    painter.drawPixmap(target, pattern, QRectF(pattern.rect()));
}

} // namespace velora
