/*
 * Shows one banner picture through a NetworkImage child, which placeImage positions on every
 * resize and every image state change. While that state is Failed or Empty, the child is hidden,
 * and paintEvent draws a rounded grey box with a centred missing-image icon.
 */
#include "features/main/home/widgets/banner_page.h"

#include "presentation/widgets/drawn_icons.h"
#include "presentation/widgets/network_image.h"

#include <QPainter>
#include <QPainterPath>

namespace velora {

namespace {
const QColor kPlaceholderGrey(0xFFEEEEEE);
const QColor kPlaceholderIcon(0xFF9E9E9E);
constexpr qreal kCornerRadius = 10;
} // namespace

BannerPage::BannerPage(const std::optional<QString>& address, QWidget* parent)
    : QWidget(parent) {
    m_image = new NetworkImage(this);
    m_image->setFit(NetworkImage::Fit::Contain);
    m_image->setCornerRadius(kCornerRadius);
    // Taps and drags belong to the carousel around the page.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each state change places the child again, since the picture's size may now be known, and
    // repaints so the placeholder appears or goes.
    connect(m_image, &NetworkImage::stateChanged, this, [this] {
        placeImage();
        update();
    });
    m_image->setAddress(address);
    placeImage();
}

bool BannerPage::showsPlaceholder() const {
    const NetworkImage::State state = m_image->state();
    return state == NetworkImage::State::Failed || state == NetworkImage::State::Empty;
}

void BannerPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeImage();
}

void BannerPage::placeImage() {
    m_image->setVisible(!showsPlaceholder());
    QSize shown = size();
    const QImage picture = m_image->image();
    // Only a loaded picture sets the child's size: a 400x200 picture in a 300x300 page becomes
    // 300x150, and a 200x100 one keeps its size. In any other state, the child fills the page.
    if (m_image->state() == NetworkImage::State::Loaded && !picture.isNull()) {
        shown = picture.size();
        if (shown.width() > width() || shown.height() > height()) {
            shown.scale(size(), Qt::KeepAspectRatio);
        }
    }
    QRect area(QPoint(), shown);
    area.moveCenter(rect().center());
    m_image->setGeometry(area);
}

void BannerPage::paintEvent(QPaintEvent*) {
    // When a picture is shown, the child paints it and the page draws nothing itself.
    if (!showsPlaceholder()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(box, kPlaceholderGrey);
    QRect iconRect(0, 0, kPlaceholderIconSize, kPlaceholderIconSize);
    iconRect.moveCenter(rect().center());
    DrawnIcons::missingImage(kPlaceholderIcon, kPlaceholderIconSize).paint(&painter, iconRect);
}

} // namespace velora
