/*
 * Gives the raised button base the theme's raised-button colours and a 16-pixel medium label font,
 * at a fixed height of 60. The colour and font hooks are read when the theme is applied.
 */
#include "presentation/widgets/primary_button.h"

namespace velora {

PrimaryButton::PrimaryButton(const QString& text, std::function<void()> onPressed, qreal width,
                             qreal radius, QWidget* parent)
    : RaisedButton(text, std::move(onPressed), width, 60, radius, parent) {
    // Called here because, while the base constructor runs, the virtual hooks do not yet reach
    // this class's overrides.
    refreshFromTheme();
}

QColor PrimaryButton::backgroundColor(const AppTheme& theme) const {
    return theme.raisedButtonBackground;
}

QColor PrimaryButton::foregroundColor(const AppTheme& theme) const {
    return theme.raisedButtonForeground;
}

QFont PrimaryButton::labelFont(const AppTheme& theme) const {
    return TextStyle{{}, 16, QFont::Medium}.font(theme.fontFamily);
}

} // namespace velora
