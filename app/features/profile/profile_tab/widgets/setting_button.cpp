/*
 * A settings tile drawn entirely in paintEvent, using a TileLook built from the current theme on
 * each paint, so a theme change shows on the next repaint without rebuilding the tile. A click
 * runs the stored callback.
 */
#include "features/profile/profile_tab/widgets/setting_button.h"

#include <QPainter>

namespace velora {

SettingButton::SettingButton(const QString& icon, const QString& title, std::function<void()> onTap,
                             LookOf look, QWidget* parent)
    : KeyboardFocusButton(parent)
    , m_icon(icon)
    , m_onTap(std::move(onTap))
    , m_look(std::move(look)) {
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this]() {
        // The callback is copied first because running it may destroy this button, and with it
        // m_onTap, during the call; the local copy stays alive until the call returns.
        const std::function<void()> action = m_onTap; // it may close the page
        if (action) {
            action();
        }
    });
}

QString SettingButton::iconAsset(const QString& icon) {
    return QStringLiteral("assets/icons/profile/") + icon + QStringLiteral(".png");
}

QSize SettingButton::sizeHint() const {
    // The width of 300 is only a hint; the expanding size policy stretches the tile across its
    // column.
    return {300, TileLook::kMinimumHeight};
}

void SettingButton::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    const TileLook look = m_look(theme);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal titleLeft = look.paintCardWithIcon(painter, rect(), iconAsset(m_icon));
    const qreal middle = height() / 2.0;
    // The chevron square is centred vertically, kHorizontalPadding from the right edge. The title
    // is painted between the end of the icon and the left edge of the chevron, so a long title
    // stops before the chevron.
    const QRectF chevronArea(width() - TileLook::kHorizontalPadding - TileLook::kIconSize,
                             middle - TileLook::kIconSize / 2.0, TileLook::kIconSize,
                             TileLook::kIconSize);
    look.paintChevron(painter, chevronArea);
    look.paintTitle(painter, theme, rect(), titleLeft, chevronArea.left(), text());
    // A dotted ring inset by 3 pixels (4 at the bottom) marks keyboard focus only.
    if (hasKeyboardFocus()) {
        painter.setPen(QPen(theme.primary, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -4), TileLook::kRadius,
                                TileLook::kRadius);
    }
}

} // namespace velora
