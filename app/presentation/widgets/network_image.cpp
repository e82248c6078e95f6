/*
 * Shows a picture from an address, using the shared image loader's cache when it can and an
 * asynchronous load otherwise. Each new address bumps a generation number, and a finished load is
 * applied only if the widget still exists and its generation still matches. setState shows the
 * shimmer child only while Loading, repaints and emits stateChanged. paintEvent draws the image,
 * the fallback asset or the broken-picture mark by state, all within the rounded-corner clip.
 */
#include "presentation/widgets/network_image.h"

#include "core/assets/asset_images.h"
#include "core/assets/image_loader.h"
#include "core/async/fire_and_forget.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/shimmer_box.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace velora {

namespace {

// For Cover the size grows until both sides fill the area, and the overflow is cut by the caller's
// clip; for Contain it shrinks to fit inside. For example, 200x100 into 100x100 gives 200x100 for
// Cover and 100x50 for Contain, both centred.
QRectF targetRect(const QSizeF& picture, const QRectF& area, NetworkImage::Fit fit) {
    QSizeF size = picture;
    size.scale(area.size(), fit == NetworkImage::Fit::Cover ? Qt::KeepAspectRatioByExpanding
                                                            : Qt::KeepAspectRatio);
    QRectF rect(QPointF(), size);
    rect.moveCenter(area.center());
    return rect;
}

void paintBrokenPictureMark(QPainter& painter, const QRectF& area) {
    const QColor ink =
        AppTheme::current().isDark ? QColor(0x9E, 0x9E, 0x9E) : QColor(0xBD, 0xBD, 0xBD);
    // Half the area's smaller side, capped at 32: a 40x200 area gives a side of 20 and a frame 20
    // by 16.
    const qreal side = std::min<qreal>(32, std::min(area.width(), area.height()) * 0.5);
    QRectF frame(0, 0, side, side * 0.8);
    frame.moveCenter(area.center());
    painter.setPen(QPen(ink, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 3, 3);
    // A mountain and a slash: the usual "picture missing" sign.
    QPainterPath mountain;
    mountain.moveTo(frame.left() + side * 0.15, frame.bottom() - side * 0.15);
    mountain.lineTo(frame.left() + side * 0.4, frame.top() + side * 0.35);
    mountain.lineTo(frame.right() - side * 0.15, frame.bottom() - side * 0.15);
    painter.drawPath(mountain);
    // The slash overshoots the frame by 2 at both corners.
    painter.drawLine(frame.topLeft() + QPointF(-2, -2), frame.bottomRight() + QPointF(2, 2));
}

} // namespace

NetworkImage::NetworkImage(QWidget* parent)
    : QWidget(parent) {
    m_shimmer = new ShimmerBox(this);
    m_shimmer->hide();
}

void NetworkImage::setAddress(const std::optional<QString>& address) {
    const QUrl url = address && !address->isEmpty() ? QUrl(*address) : QUrl();
    // The same address is ignored once past Empty, so a failed address is not retried, but a first
    // call with no address still reaches Failed.
    if (url == m_address && m_state != State::Empty) {
        return;
    }
    m_address = url;
    m_image = QImage();
    // Bumped before any early return, so a load still running for the previous address finds a
    // newer generation and drops its result.
    const quint64 generation = ++m_generation;
    if (url.isEmpty()) {
        setState(State::Failed);
        return;
    }
    if (auto cached = ImageLoader::shared().cached(url)) {
        m_image = *cached;
        setState(State::Loaded);
        return;
    }
    setState(State::Loading);
    startLoading(url, generation);
}

void NetworkImage::startLoading(QUrl address, quint64 generation) {
    // The coroutine holds a QPointer rather than this, so a widget destroyed during the await
    // reads as null instead of being touched.
    fireAndForget([](QPointer<NetworkImage> self, QUrl url, quint64 wanted) -> QCoro::Task<> {
        auto image = co_await ImageLoader::shared().load(url);
        if (!self || self->m_generation != wanted) {
            co_return;
        }
        if (image) {
            self->m_image = *image;
            self->setState(State::Loaded);
        } else {
            self->setState(State::Failed);
        }
    }(QPointer<NetworkImage>(this), std::move(address), generation));
}

void NetworkImage::setFit(Fit fit) {
    m_fit = fit;
    update();
}

void NetworkImage::setCornerRadius(qreal radius) {
    m_cornerRadius = radius;
    m_shimmer->setCornerRadius(radius);
    update();
}

void NetworkImage::setFallbackAsset(const QString& assetName) {
    m_fallbackAsset = assetName;
    update();
}

void NetworkImage::setState(State state) {
    m_state = state;
    m_shimmer->setVisible(state == State::Loading);
    update();
    Q_EMIT stateChanged(state);
}

// Keeps the shimmer covering the whole widget at every size.
void NetworkImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_shimmer->setGeometry(rect());
}

void NetworkImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(area, m_cornerRadius, m_cornerRadius);
        painter.setClipPath(clip);
    }
    if (m_state == State::Loaded) {
        painter.drawImage(targetRect(m_image.size(), area, m_fit), m_image);
        return;
    }
    // Empty and Loading paint nothing here; during Loading the shimmer child covers the area.
    if (m_state != State::Failed) {
        return;
    }
    const QPixmap fallback =
        m_fallbackAsset.isEmpty() ? QPixmap() : AssetImages::pixmap(m_fallbackAsset);
    if (!fallback.isNull()) {
        painter.drawPixmap(targetRect(fallback.size(), area, m_fit).toRect(), fallback);
    } else {
        paintBrokenPictureMark(painter, area);
    }
}

} // namespace velora
