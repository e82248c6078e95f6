/*
 * Builds the flash-banner dialog body: a NetworkImage filling the box, a round close button that
 * pops the nearest Navigator, and a rounded surface behind them. The box's minimum size tracks the
 * hosting window. It is set on construction, on reparenting, on show and whenever the resize watch
 * fires, and each change posts a layout request so the host places the body again. Clicks on the
 * image are caught by an event filter and turned into the tap callback.
 */
#include "features/main/widgets/flash_banner_popup.h"

#include "core/ui/dialog_default_button.h"
#include "core/ui/navigator.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/network_image.h"
#include "presentation/widgets/window_resize_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace velora {

namespace {
constexpr int kCloseButtonSize = 40;
constexpr qreal kCornerRadius = 4; // the toolkit's dialog shape

QIcon closeIcon() {
    // Draws the cross at 48 pixels with device pixel ratio 2, so it acts as a 24-pixel icon with
    // 2-wide strokes from 7 to 17.
    QPixmap pixmap(QSize(48, 48));
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(14, 14), QPointF(34, 34));
        painter.drawLine(QPointF(34, 14), QPointF(14, 34));
    }
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}
} // namespace

FlashBannerPopup::FlashBannerPopup(const std::optional<QString>& imageAddress,
                                   std::function<void()> onImageTapped, QWidget* parent)
    : QWidget(parent)
    , m_onImageTapped(std::move(onImageTapped)) {
    m_windowWatch = new WindowResizeWatch(this, [this] { followWindowSize(); });
    setAccessibleName(QStringLiteral("Banner"));
    m_image = new NetworkImage(this);
    m_image->setFit(NetworkImage::Fit::Contain);
    m_image->setCursor(Qt::PointingHandCursor);
    m_image->installEventFilter(this);
    m_image->setAddress(imageAddress);

    m_close = new QToolButton(this);
    m_close->setAccessibleName(QStringLiteral("Tutup"));
    m_close->setToolTip(QStringLiteral("Tutup"));
    DialogDefaultButton::mark(m_close);
    m_close->setIcon(closeIcon());
    m_close->setIconSize(QSize(24, 24));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0, 0, 0, 70);"
                                          " border: none; border-radius: %1px; }")
                               .arg(kCloseButtonSize / 2));
    connect(m_close, &QToolButton::clicked, this, [this]() {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    followWindowSize();
}

QSize FlashBannerPopup::sizeHint() const {
    // Before a window size has been taken, the hint falls back to 400 by 400.
    return minimumSize().isEmpty() ? QSize(400, 400) : minimumSize();
}

bool FlashBannerPopup::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // The dialog host places the body right after adopting it: take the window's size first.
        followWindowSize();
    }
    return QWidget::event(event);
}

void FlashBannerPopup::showEvent(QShowEvent* event) {
    m_windowWatch->follow();
    followWindowSize();
    QWidget::showEvent(event);
}

void FlashBannerPopup::followWindowSize() {
    const QWidget* top = window();
    // While the popup is still its own window, or the window has no width yet, there is nothing to
    // follow.
    if (top == this || top->width() <= 0) {
        return;
    }
    // A 1000 by 800 window gives a minimum of 800 by 560.
    const QSize wanted(qRound(top->width() * kWidthShare), qRound(top->height() * kHeightShare));
    if (minimumSize() != wanted) {
        setMinimumSize(wanted);
        // The dialog host places its body again when the body asks for a new layout.
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
}

bool FlashBannerPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_image && event->type() == QEvent::MouseButtonPress) {
        return true; // taken here, so that the release comes back to the picture
    }
    if (watched == m_image && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left release inside the picture counts as a tap; a press whose release ends
        // outside it does nothing.
        if (mouse->button() == Qt::LeftButton && m_image->rect().contains(mouse->pos())) {
            // A copy, so the callable stays alive even if running it deletes the popup.
            const std::function<void()> action = m_onImageTapped;
            if (action) {
                action();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FlashBannerPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(outline, AppTheme::current().colorScheme.surface);
}

void FlashBannerPopup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_image->setGeometry(rect());
    // The close button sits 10 from the top right corner: at width 800 its left edge is at 750.
    // raise keeps it above the picture.
    m_close->setGeometry(width() - kCloseInset - kCloseButtonSize, kCloseInset, kCloseButtonSize,
                         kCloseButtonSize);
    m_close->raise();
}

} // namespace velora
