/*
 * Shows a stored book picture through `NetworkImage`, scaled to cover its box, and lets clicks
 * pass through to whatever lies beneath. In every state except Failed, `NetworkImage` paints. Once
 * loading has failed, the widget paints its own rounded grey box with a crossed-out frame icon,
 * using the radius kept by `setRoundedCorners`.
 */
#include "features/book/widgets/book_cover_image.h"

#include "core/assets/storage_image_url.h"

#include <QPainter>
#include <QPainterPath>

namespace velora {

namespace {

const QColor kMissingBox(0xEE, 0xEE, 0xEE);
const QColor kMissingInk(0x9E, 0x9E, 0x9E);

// A framed landscape crossed out: the usual sign for a picture that is not there.
void paintMissingIcon(QPainter& painter, const QRectF& area) {
    const qreal side = BookCoverImage::kMissingIconSize;
    // With a side of 50, the frame is 40 by 33 pixels, centred in the area.
    QRectF frame(0, 0, side * 0.8, side * 0.66);
    frame.moveCenter(area.center());
    painter.setPen(QPen(kMissingInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 4, 4);
    QPainterPath hills;
    // Four segments draw the hill outline inside the frame, inset from its bottom corners.
    hills.moveTo(frame.left() + side * 0.08, frame.bottom() - side * 0.08);
    hills.lineTo(frame.left() + side * 0.3, frame.top() + side * 0.3);
    hills.lineTo(frame.left() + side * 0.45, frame.top() + side * 0.45);
    hills.lineTo(frame.left() + side * 0.56, frame.top() + side * 0.36);
    hills.lineTo(frame.right() - side * 0.08, frame.bottom() - side * 0.08);
    painter.drawPath(hills);
    // The cross runs corner to corner across a 50-pixel square around the centre, so it reaches
    // past the frame.
    painter.drawLine(QPointF(area.center().x() - side / 2, area.center().y() - side / 2),
                     QPointF(area.center().x() + side / 2, area.center().y() + side / 2));
}

} // namespace

BookCoverImage::BookCoverImage(const QString& imageName, QWidget* parent)
    : NetworkImage(parent) {
    setFit(Fit::Cover);
    // Taps reach the card beneath, which handles them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAddress(storageImageUrl(imageName, kBookThumbnailFolder));
}

void BookCoverImage::setRoundedCorners(qreal radius) {
    // The radius is kept here because the failed-state painting below does not go through
    // `NetworkImage`'s own corner setting.
    m_radius = radius;
    setCornerRadius(radius);
}

void BookCoverImage::paintEvent(QPaintEvent* event) {
    if (state() != State::Failed) {
        NetworkImage::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The grey box takes the same radius as the picture, so both states share one outline.
    box.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(box, kMissingBox);
    paintMissingIcon(painter, QRectF(rect()));
}

} // namespace velora
