/*
 * Draws a checkable button as a pill-shaped chip whose size follows its text. It is not
 * auto-exclusive, so its owner decides which chip in a group is checked. The selected state is
 * filled blue with white text, and the unselected state is outlined grey with the theme's body
 * colour. A dotted inner ring appears while the chip has focus.
 */
#include "features/search/widgets/filter_chip.h"

#include "presentation/themes/app_theme.h"

#include <QPainter>

namespace velora {

FilterChip::FilterChip(const QString& text, QWidget* parent)
    : QAbstractButton(parent) {
    setText(text);
    setAccessibleName(text);
    setCheckable(true);
    // Grouping is left to the owner, which sets the checked state from its own filter.
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    QFont font(AppTheme::current().fontFamily);
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    setFont(font);
}

QSize FilterChip::sizeHint() const {
    const QFontMetrics metrics(font());
    // The width is the text advance plus 16 on each side, so a 50-wide label gives 82 by 36.
    return {metrics.horizontalAdvance(text()) + 32, 36};
}

void FilterChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A radius of half the height makes the ends fully round.
    const qreal radius = area.height() / 2;
    QColor ink;
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kSelectedColor);
        ink = Qt::white;
    } else {
        painter.setPen(QPen(QColor(0xFF9E9E9E), 1));
        painter.setBrush(Qt::NoBrush);
        ink = AppTheme::current().bodyLarge.color;
    }
    painter.drawRoundedRect(area, radius, radius);
    if (hasFocus()) {
        painter.setPen(QPen(AppTheme::current().primary, 2, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // Inset by 2 with the radius reduced by 2, so the ring follows the pill's outline.
        painter.drawRoundedRect(area.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(area, Qt::AlignCenter, text());
}

} // namespace velora
