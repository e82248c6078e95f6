/*
 * Shows an image fitted to the widget and draws it according to two values: a zoom from 1 to
 * kMaxZoom and a pan, the offset of the picture's centre from the widget's centre. Wheel, pinch
 * and double click go through zoomBy, and drags go through panBy; both clamp the pan and schedule
 * a repaint. Painting works out the drawn rectangle from the fitted one each time.
 */
#include "features/book/book_content/widgets/zoomable_image_view.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace velora {

ZoomableImageView::ZoomableImageView(const QImage& image, QWidget* parent)
    : QWidget(parent)
    , m_image(image) {
    setCursor(Qt::OpenHandCursor);
}

// Scales the image to the largest size that fits while keeping its aspect ratio, then centres it;
// e.g. a 400x200 image in a 300x300 widget becomes 300x150 starting at y 75. An empty image gives
// an empty rectangle.
QRectF ZoomableImageView::fittedRect() const {
    QSizeF size = m_image.size();
    if (size.isEmpty()) {
        return {};
    }
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), size);
    rect.moveCenter(QRectF(this->rect()).center());
    return rect;
}

QRectF ZoomableImageView::shownRect() const {
    const QRectF fitted = fittedRect();
    // The zoomed size is centred on the fitted centre plus the pan; at zoom 1 with no pan it
    // equals the fitted rectangle.
    QRectF rect(QPointF(), fitted.size() * m_zoom);
    rect.moveCenter(fitted.center() + m_pan);
    return rect;
}

void ZoomableImageView::clampPan() {
    // The picture may not be dragged further than its own overhang.
    const QSizeF overhang = (fittedRect().size() * m_zoom - QSizeF(size())) / 2;
    const qreal x = std::max<qreal>(0, overhang.width());
    const qreal y = std::max<qreal>(0, overhang.height());
    m_pan.setX(std::clamp(m_pan.x(), -x, x));
    m_pan.setY(std::clamp(m_pan.y(), -y, y));
}

void ZoomableImageView::zoomBy(qreal factor, QPointF anchor) {
    // A factor that would take the zoom outside [1, kMaxZoom] is clamped, and one that leaves the
    // zoom unchanged, as at either limit, returns without moving the picture.
    const qreal target = std::clamp(m_zoom * factor, 1.0, kMaxZoom);
    if (qFuzzyCompare(target, m_zoom)) {
        return;
    }
    // Keep the picture's point under `anchor` where it is.
    const QPointF centre = QRectF(rect()).center();
    // The anchor's distance from the picture's centre grows by target/m_zoom, so the pan moves the
    // other way by the growth; e.g. zooming from 1 to 2 with the anchor 100 right of the centre
    // shifts the pan 100 left, and the point under the anchor stays put.
    const QPointF fromCentre = anchor - centre - m_pan;
    m_pan -= fromCentre * (target / m_zoom - 1);
    m_zoom = target;
    clampPan();
    update();
}

void ZoomableImageView::panBy(QPointF delta) {
    m_pan += delta;
    clampPan();
    update();
}

void ZoomableImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    painter.drawImage(shownRect(), m_image);
}

void ZoomableImageView::wheelEvent(QWheelEvent* event) {
    // A standard wheel notch is 120 units, so each notch forward zooms by 1.25 and each notch back
    // by 1/1.25; finer devices give fractional steps.
    const qreal steps = event->angleDelta().y() / 120.0;
    zoomBy(std::pow(1.25, steps), event->position());
    event->accept();
}

void ZoomableImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
    event->accept();
}

void ZoomableImageView::mouseMoveEvent(QMouseEvent* event) {
    // Panning happens only during a drag that began with the left button; the start point follows
    // each move, so each delta covers only the latest step.
    if (m_dragFrom) {
        panBy(event->position() - *m_dragFrom);
        m_dragFrom = event->position();
    }
    event->accept();
}

void ZoomableImageView::mouseReleaseEvent(QMouseEvent* event) {
    // The release of any button ends the drag.
    m_dragFrom.reset();
    setCursor(Qt::OpenHandCursor);
    event->accept();
}

void ZoomableImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click toggles: above zoom 1 it resets zoom and pan directly, otherwise it doubles
    // the zoom around the click point.
    if (m_zoom > 1.0) {
        m_zoom = 1.0;
        m_pan = {};
        update();
    } else {
        zoomBy(2.0, event->position());
    }
    event->accept();
}

bool ZoomableImageView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // Each pinch event's value is applied as a factor of 1 + value around the gesture's
            // global position, mapped into widget coordinates; other gestures go on to
            // QWidget::event.
            zoomBy(1.0 + gesture->value(), mapFromGlobal(gesture->globalPosition()));
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace velora
