/*
 * Specialises RaisedButton for dialog actions: the role alone picks the background and text
 * colours, and the label is 14 regular in the theme's font family.
 */
#include "presentation/widgets/dialog_action_button.h"

#include <limits>

namespace velora {

DialogActionButton::DialogActionButton(const QString& text, Role role,
                                       std::function<void()> onPressed, QWidget* parent)
    : RaisedButton(text, std::move(onPressed), std::numeric_limits<qreal>::infinity(), 48, 10,
                   parent)
    , m_role(role) {
    // Runs in this constructor's body, after m_role is set, so the overrides here are the ones
    // called and can read it.
    refreshFromTheme();
}

QColor DialogActionButton::backgroundColor(const AppTheme& theme) const {
    switch (m_role) {
    case Role::Cancel:
        return theme.scaffoldBackground;
    case Role::Confirm:
        return QColor(0xFF4361AD);
    case Role::DeleteConfirm:
        return QColor(0xFFC11919);
    }
    // Not reached for the three roles; it keeps a return for any other value.
    return theme.scaffoldBackground;
}

QColor DialogActionButton::foregroundColor(const AppTheme& theme) const {
    return m_role == Role::Cancel ? theme.bodyLarge.color : QColor(Qt::white);
}

QFont DialogActionButton::labelFont(const AppTheme& theme) const {
    return TextStyle{{}, 14, QFont::Normal}.font(theme.fontFamily);
}

} // namespace velora
