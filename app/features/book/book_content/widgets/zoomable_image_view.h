#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>

namespace velora {

// A picture the student can zoom (wheel, pinch, double click) and pan (drag) inside its box.
class ZoomableImageView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMaxZoom = 4.0;

    explicit ZoomableImageView(const QImage& image, QWidget* parent = nullptr);

    qreal zoom() const { return m_zoom; }
    QPointF pan() const { return m_pan; }
    // Zooms by `factor` keeping the point `anchor` (widget coordinates) in place.
    void zoomBy(qreal factor, QPointF anchor);
    void panBy(QPointF delta);

    QSize sizeHint() const override { return {800, 600}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF fittedRect() const;
    QRectF shownRect() const;
    void clampPan();

    QImage m_image;
    qreal m_zoom = 1.0;
    QPointF m_pan;
    std::optional<QPointF> m_dragFrom;
};

} // namespace velora
