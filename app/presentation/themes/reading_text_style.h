#pragma once

#include "presentation/themes/app_theme.h"
#include "presentation/widgets/html/html_style.h"

namespace velora {

// The base style of HTML read as body text: the theme's font and body colour.
HtmlBaseStyle readingTextStyle(const AppTheme& theme, qreal fontSize, qreal lineHeight = 1.5);

} // namespace velora
