/*
 * Gives the raised button its secondary look. The base class is built 60 high, and the colour,
 * font and outline hooks below feed its painting from whichever theme is passed in.
 */
#include "presentation/widgets/secondary_button.h"

namespace velora {

SecondaryButton::SecondaryButton(const QString& text, std::function<void()> onPressed, qreal width,
                                 const ButtonIcon& icon, qreal radius, QWidget* parent)
    : RaisedButton(text, std::move(onPressed), width, 60, radius, parent) {
    // A base-class constructor cannot reach these overrides, so the themed look is refreshed here,
    // where they take effect.
    setIcon(icon.icon());
    refreshFromTheme();
}

QColor SecondaryButton::backgroundColor(const AppTheme& theme) const {
    return theme.cardColor;
}

QColor SecondaryButton::foregroundColor(const AppTheme& theme) const {
    return theme.titleMedium.color;
}

QFont SecondaryButton::labelFont(const AppTheme& theme) const {
    return theme.font(theme.titleMedium.withSize(14).withWeight(QFont::Medium));
}

void SecondaryButton::setOutlined(bool outlined) {
    m_outlined = outlined;
    update();
}

QColor SecondaryButton::outlineColor(const AppTheme& theme) const {
    // Returns a default-constructed, invalid QColor unless the button is outlined.
    return m_outlined ? theme.raisedButtonBackground : QColor();
}

} // namespace velora
