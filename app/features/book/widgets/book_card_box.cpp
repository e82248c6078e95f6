/*
 * Paints a book card's rounded background in the theme's card colour and, while the card has the
 * focus, draws a 2-pixel ring in the theme's primary colour along the same outline.
 */
#include "features/book/widgets/book_card_box.h"

#include "presentation/themes/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velora {

void paintBookCardBox(QWidget& card, qreal radius) {
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(card.rect()), radius, radius);
    painter.fillPath(box, AppTheme::current().cardColor);
    if (card.hasFocus()) {
        painter.setPen(QPen(AppTheme::current().primary, 2));
        painter.drawPath(box);
    }
}

} // namespace velora
