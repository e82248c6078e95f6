/*
 * A flat push button shown as a text link. Its font is set from the theme's primary 14 medium text
 * style at construction and on each palette or style change, and an optional icon can be placed
 * after the text.
 */
#include "presentation/widgets/text_link_button.h"

#include "presentation/themes/app_theme.h"

#include <QEvent>

namespace velora {

TextLinkButton::TextLinkButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    refreshFromTheme();
}

void TextLinkButton::setTrailingIcon(const QIcon& icon, int size) {
    setIcon(icon);
    setIconSize(QSize(size, size));
    // The icon follows the word.
    setLayoutDirection(Qt::RightToLeft);
}

void TextLinkButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshFromTheme();
    }
}

void TextLinkButton::refreshFromTheme() {
    // The flag stops a nested call from running while a refresh is already under way.
    if (m_refreshing) {
        return;
    }
    m_refreshing = true;
    const AppTheme& theme = AppTheme::current();
    const QFont themed = TextStyle{theme.primary, 14, QFont::Medium}.font(theme.fontFamily);
    // Setting the font only when it differs avoids needless font-change events and relayouts.
    if (font() != themed) {
        setFont(themed);
    }
    m_refreshing = false;
}

} // namespace velora
