/*
 * Combines the theme's font family and body-large colour with the given font size and line height
 * into a base HTML style.
 */
#include "presentation/themes/reading_text_style.h"

namespace velora {

HtmlBaseStyle readingTextStyle(const AppTheme& theme, qreal fontSize, qreal lineHeight) {
    HtmlBaseStyle base;
    base.fontFamily = theme.fontFamily;
    base.fontSize = fontSize;
    base.lineHeight = lineHeight;
    base.color = theme.bodyLarge.color;
    return base;
}

} // namespace velora
