#pragma once

#include "presentation/themes/color_scheme.h"
#include "presentation/themes/text_style.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace velora {

// Every colour, text style and radius of one of the two themes. Controls that paint themselves
// read `AppTheme::current()`; the rest of the tree gets the theme through `applyTheme`.
struct AppTheme {
    bool isDark = false;
    QString fontFamily;

    QColor primary;
    QColor scaffoldBackground;

    // Title bars.
    QColor appBarBackground;
    QColor appBarForeground;
    TextStyle appBarTitle;

    QColor cardColor;

    TextStyle displayLarge;
    TextStyle displayMedium;
    TextStyle displaySmall;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    // Not set by the themes: the toolkit's defaults for the brightness.
    TextStyle titleMedium;
    TextStyle bodySmall;

    QColor bottomNavigationBackground;
    QColor bottomNavigationSelected;
    QColor bottomNavigationUnselected;

    QColor raisedButtonBackground;
    QColor raisedButtonForeground;
    // Invalid means the toolkit's default (transparent).
    QColor outlinedButtonBackground;
    QColor outlinedButtonForeground;
    int buttonElevation = 1;
    qreal outlinedButtonRadius = 10;

    QColor inputLabel;
    QColor inputHint;
    QColor inputBorder;
    qreal inputBorderWidth = 1;
    QColor inputFocusedBorder;
    qreal inputFocusedBorderWidth = 1.5;
    qreal inputRadius = 10;

    QColor icon;

    QColor tabSelectedBackground;
    QColor tabSelectedLabel;
    QColor tabUnselectedLabel;
    qreal tabIndicatorRadius = 8;

    QColor progressIndicator;

    ColorScheme colorScheme;

    // Colours of disabled buttons, derived from the scheme as the toolkit does.
    QColor disabledButtonBackground() const;
    QColor disabledButtonForeground() const;

    QFont font(const TextStyle& style) const { return style.font(fontFamily); }

    // The theme in force; the light theme until `setCurrent` is called.
    static const AppTheme& current();
    static void setCurrent(const AppTheme& theme);
};

AppTheme lightTheme();
AppTheme darkTheme();

} // namespace velora
