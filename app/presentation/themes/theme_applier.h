#pragma once

#include "presentation/themes/app_theme.h"

#include <QPalette>
#include <QString>

class QWidget;

namespace velora {

// Puts a theme in force: makes it `AppTheme::current()` and gives the widget tree under `root`
// the theme's palette, font family and generated style sheet. The application root calls it
// whenever the theme changes; controls that paint themselves redraw from the palette change.
class ThemeApplier {
public:
    // Scroll bars are this thin, with no arrow buttons.
    static constexpr int kScrollBarThickness = 8;

    static void apply(const AppTheme& theme, QWidget* root);

    static QPalette palette(const AppTheme& theme);
    static QString styleSheet(const AppTheme& theme);
};

inline void applyTheme(const AppTheme& theme, QWidget* root) {
    ThemeApplier::apply(theme, root);
}

} // namespace velora
