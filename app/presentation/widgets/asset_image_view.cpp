/*
 * Paints an asset picture at a height fixed by its owner, centred, and shrunk further when the
 * widget is narrower than the picture. sizeHint reports the width that keeps the picture's aspect
 * at the current height. Painting uses a smoothly pre-scaled copy cached per device height.
 */
#include "presentation/widgets/asset_image_view.h"

#include "core/assets/asset_images.h"

#include <QPainter>
#include <QPixmapCache>

namespace velora {

namespace {
// The picture scaled once per device height, so repaints do not rescale it.
QPixmap scaledToHeight(const QString& assetName, int height, qreal devicePixelRatio) {
    const QPixmap source = AssetImages::pixmap(assetName);
    if (source.isNull() || height <= 0) {
        return {};
    }
    // For example, 120 logical pixels at ratio 2 give a scaled copy 240 pixels high.
    const int deviceHeight = qMax(1, qRound(height * devicePixelRatio));
    const QString key = QStringLiteral("asset:%1@%2h").arg(assetName).arg(deviceHeight);
    QPixmap scaled;
    if (QPixmapCache::find(key, &scaled)) {
        return scaled;
    }
    scaled = source.scaledToHeight(deviceHeight, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, scaled);
    return scaled;
}
} // namespace

AssetImageView::AssetImageView(const QString& assetName, QWidget* parent)
    : QWidget(parent) {
    // Fixed vertically, so the height comes only from setImageHeight.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAssetName(assetName);
}

void AssetImageView::setAssetName(const QString& assetName) {
    m_assetName = assetName;
    updateGeometry();
    update();
}

void AssetImageView::setImageHeight(int height) {
    // A negative height becomes 0.
    setFixedHeight(qMax(0, height));
    updateGeometry();
}

QSize AssetImageView::sizeHint() const {
    const QPixmap picture = AssetImages::pixmap(m_assetName);
    if (picture.isNull() || picture.height() == 0) {
        return {0, height()};
    }
    // A 400×200 picture at height 120 gives a width hint of 240; the integer division truncates
    // any fraction.
    return {picture.width() * height() / picture.height(), height()};
}

void AssetImageView::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    const QPixmap picture = scaledToHeight(m_assetName, height(), ratio);
    if (picture.isNull()) {
        return;
    }
    // deviceIndependentSize divides by the pixmap's ratio, which gives logical pixels to compare
    // with the widget's width.
    QSizeF shown = picture.deviceIndependentSize();
    if (shown.width() > width()) {
        // Narrower than the picture: shrink it to the width instead.
        shown.scale(width(), height(), Qt::KeepAspectRatio);
    }
    const QRectF target((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0,
                        shown.width(), shown.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
}

} // namespace velora
