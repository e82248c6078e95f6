/*
 * Draws one tab as a focusable button: the tab's asset icon centred near the top and its label
 * beneath it. The label's size and colour depend on whether setSelected marked the item, and a
 * dotted ring is added while keyboard focus is on it.
 */
#include "features/main/widgets/bottom_navigation_item.h"

#include "core/assets/asset_images.h"
#include "presentation/themes/app_theme.h"

#include <QPainter>

namespace velora {

namespace {
constexpr int kLabelSelectedSize = 14;
constexpr int kLabelSize = 12;
constexpr int kTopPadding = 8;
constexpr int kGap = 4;
} // namespace

BottomNavigationItem::BottomNavigationItem(const QString& label, const QString& iconAsset,
                                           QWidget* parent)
    : KeyboardFocusButton(parent)
    , m_iconAsset(iconAsset) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BottomNavigationItem::setSelected(bool selected) {
    m_selected = selected;
    update();
}

QSize BottomNavigationItem::sizeHint() const {
    return {80, 56};
}

void BottomNavigationItem::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centres the 24-pixel icon 8 below the top; on an 80-wide item it spans x 28 to 51 and y 8 to
    // 31.
    const QRect iconRect((width() - kIconSize) / 2, kTopPadding, kIconSize, kIconSize);
    const QPixmap icon = AssetImages::pixmap(m_iconAsset);
    // A missing asset leaves just the label.
    if (!icon.isNull()) {
        painter.drawPixmap(iconRect, icon);
    }
    QFont font =
        theme.font(TextStyle{{}, m_selected ? kLabelSelectedSize : kLabelSize, QFont::Normal});
    painter.setFont(font);
    painter.setPen(m_selected ? theme.bottomNavigationSelected : theme.bottomNavigationUnselected);
    // The label starts 4 below the icon's last row: at the 56 height hint it begins at y 35 and is
    // 21 high.
    const QRect labelRect(0, iconRect.bottom() + kGap, width(),
                          height() - iconRect.bottom() - kGap);
    painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text());
    if (hasKeyboardFocus()) {
        painter.setPen(QPen(theme.bottomNavigationSelected, 1, Qt::DotLine));
        // The ring sits 2 inside the edge so that it is not clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
}

} // namespace velora
