/*
 * A tile that paints its own card, icon and title and holds a ToggleSwitch child, which
 * resizeEvent places at the right. Only the child takes input. Toggles by the user reach
 * onChanged; setValue blocks the child's signals, so changes made in code do not.
 */
#include "features/profile/profile_tab/widgets/switch_button.h"

#include "features/profile/profile_tab/widgets/tile_look.h"
#include "features/profile/profile_tab/widgets/toggle_switch.h"

#include <QPainter>
#include <QSignalBlocker>

namespace velora {

SwitchButton::SwitchButton(const QString& iconAsset, const QString& title, bool value,
                           std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent)
    , m_iconAsset(iconAsset)
    , m_title(title) {
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_switch = new ToggleSwitch(this);
    m_switch->setAccessibleName(title);
    m_switch->setChecked(value);
    connect(m_switch, &QAbstractButton::toggled, this,
            [onChanged = std::move(onChanged)](bool checked) {
                if (onChanged) {
                    onChanged(checked);
                }
            });
}

void SwitchButton::setIcon(const QString& iconAsset) {
    m_iconAsset = iconAsset;
    update();
}

void SwitchButton::setValue(bool value) {
    // The value shown follows the state it stands for; setting it is no change by the user.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(value);
    m_switch->update();
}

bool SwitchButton::value() const {
    return m_switch->isChecked();
}

QSize SwitchButton::sizeHint() const {
    return {300, TileLook::kMinimumHeight};
}

void SwitchButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The switch is centred vertically, and its right edge sits 4 pixels further right than the
    // padding alone would place it.
    m_switch->move(width() - TileLook::kHorizontalPadding - m_switch->width() + 4,
                   (height() - m_switch->height()) / 2);
}

void SwitchButton::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    const TileLook look = TileLook::standard(theme);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal titleLeft = look.paintCardWithIcon(painter, rect(), m_iconAsset);
    // The title is clipped at the switch's left edge, so it relies on resizeEvent having placed
    // the switch first.
    look.paintTitle(painter, theme, rect(), titleLeft, m_switch->x(), m_title);
}

} // namespace velora
