#include "presentation/widgets/network_picture.h"

#include "presentation/themes/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velora {

NetworkPicture::NetworkPicture(QWidget* parent)
    : NetworkImage(parent) {
    setFit(Fit::Cover);
}

void NetworkPicture::paintEvent(QPaintEvent* event) {
    if (state() == State::Failed) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::current().isDark ? QColor(0xFF424242) : QColor(0xFFE0E0E0));
        painter.drawRoundedRect(QRectF(rect()), cornerRadius(), cornerRadius());
    }
    NetworkImage::paintEvent(event);
}

} // namespace velora
