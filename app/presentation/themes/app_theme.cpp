/*
 * Builds the light and dark themes from one shared base and holds the theme in force in a
 * function-local static. sharedTraits sets the values both themes share, such as the font family,
 * the bar and button colours and the input and tab shapes; lightTheme and darkTheme each copy it
 * and fill in the rest. current and setCurrent read and overwrite that one static, which starts as
 * the light theme on first use.
 */
#include "presentation/themes/app_theme.h"

#include "presentation/themes/app_fonts.h"

namespace velora {

namespace {

const QColor kPrimary(0xFF4361AD);
const QColor kDarkAccent(0xFF2D9CDB);
const QColor kFocusBlue(0xFF366CF6);
const QColor kGrey(0xFF9E9E9E);

// setAlphaF replaces the alpha instead of scaling it, e.g. black at 0.54 gets an alpha of about
// 138 out of 255.
QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(opacity);
    return color;
}

AppTheme sharedTraits() {
    AppTheme theme;
    theme.fontFamily = AppFonts::family();
    theme.primary = kPrimary;
    theme.appBarBackground = kPrimary;
    theme.appBarForeground = Qt::white;
    theme.appBarTitle = {Qt::white, 22, QFont::Bold};
    theme.raisedButtonBackground = kPrimary;
    theme.raisedButtonForeground = Qt::white;
    theme.buttonElevation = 1;
    theme.outlinedButtonRadius = 10;
    // Unfocused inputs have a transparent border of width 1, so only the focused border, 1.5 wide,
    // shows.
    theme.inputBorder = Qt::transparent;
    theme.inputBorderWidth = 1;
    theme.inputFocusedBorder = kFocusBlue;
    theme.inputFocusedBorderWidth = 1.5;
    theme.inputRadius = 10;
    theme.bottomNavigationUnselected = kGrey;
    theme.tabIndicatorRadius = 8;
    theme.progressIndicator = kPrimary;
    return theme;
}

} // namespace

AppTheme lightTheme() {
    AppTheme theme = sharedTraits();
    theme.isDark = false;
    theme.scaffoldBackground = QColor(0xFFFAFAFA);
    theme.cardColor = Qt::white;
    theme.displayLarge = {kPrimary, 32, QFont::Bold};
    theme.displayMedium = {kPrimary, 24, QFont::Bold};
    theme.displaySmall = {Qt::black, 16, QFont::Bold};
    theme.bodyLarge = {Qt::black, 14, QFont::Normal};
    theme.bodyMedium = {withOpacity(Qt::black, 0.54), 12, QFont::Normal};
    theme.titleMedium = {withOpacity(Qt::black, 0.87), 16, QFont::Medium};
    theme.bodySmall = {withOpacity(Qt::black, 0.54), 12, QFont::Normal};
    theme.bottomNavigationBackground = QColor(0xFFFAFAFA);
    theme.bottomNavigationSelected = kPrimary;
    // An invalid colour, which the header reads as the toolkit's transparent default; the dark
    // theme sets a colour instead.
    theme.outlinedButtonBackground = QColor();
    theme.outlinedButtonForeground = kPrimary;
    theme.inputLabel = kGrey;
    theme.inputHint = kGrey;
    theme.icon = kPrimary;
    theme.tabSelectedBackground = Qt::white;
    theme.tabSelectedLabel = Qt::black;
    theme.tabUnselectedLabel = kGrey;
    // Designated initialisers must name the members in ColorScheme's declaration order.
    theme.colorScheme = {
        .primary = Qt::white,
        .onPrimary = Qt::white,
        .secondary = QColor(0xFF03DAC6),
        .onSecondary = Qt::black,
        .error = QColor(0xFFB00020),
        .onError = Qt::white,
        .surface = Qt::white,
        .background = Qt::white,
        .onSurface = Qt::black,
        .onBackground = Qt::black,
    };
    return theme;
}

AppTheme darkTheme() {
    AppTheme theme = sharedTraits();
    theme.isDark = true;
    theme.scaffoldBackground = QColor(0xFF1A1A1A);
    theme.cardColor = QColor(0xFF2A2A2A);
    theme.displayLarge = {kDarkAccent, 32, QFont::Bold};
    theme.displayMedium = {kDarkAccent, 24, QFont::Bold};
    theme.displaySmall = {Qt::white, 16, QFont::Bold};
    theme.bodyLarge = {Qt::white, 14, QFont::Normal};
    theme.bodyMedium = {withOpacity(Qt::white, 0.70), 12, QFont::Normal};
    theme.titleMedium = {Qt::white, 16, QFont::Medium};
    theme.bodySmall = {withOpacity(Qt::white, 0.70), 12, QFont::Normal};
    theme.bottomNavigationBackground = QColor(0xFF1A1A1A);
    theme.bottomNavigationSelected = kDarkAccent;
    theme.outlinedButtonBackground = QColor(0xFF1A1A1A);
    theme.outlinedButtonForeground = Qt::white;
    theme.inputLabel = withOpacity(Qt::white, 0.70);
    theme.inputHint = withOpacity(Qt::white, 0.70);
    theme.icon = kDarkAccent;
    theme.tabSelectedBackground = Qt::black;
    theme.tabSelectedLabel = Qt::white;
    theme.tabUnselectedLabel = Qt::black;
    theme.colorScheme = {
        .primary = QColor(0xFFBB86FC),
        .onPrimary = Qt::black,
        .secondary = QColor(0xFF03DAC6),
        .onSecondary = Qt::black,
        .error = QColor(0xFFCF6679),
        .onError = Qt::black,
        .surface = QColor(0xFF121212),
        .background = QColor(0xFF121212),
        .onSurface = Qt::white,
        .onBackground = Qt::white,
    };
    return theme;
}

QColor AppTheme::disabledButtonBackground() const {
    // Both disabled colours follow onSurface, so they switch with the scheme: black at 0.12
    // opacity in the light theme, white in the dark one.
    return withOpacity(colorScheme.onSurface, 0.12);
}

QColor AppTheme::disabledButtonForeground() const {
    // Same base colour as the background, at 0.38 opacity, so the label stays readable against it.
    return withOpacity(colorScheme.onSurface, 0.38);
}

namespace {
AppTheme& currentTheme() {
    // Initialised once, on the first call to current or setCurrent. setCurrent overwrites it by
    // copy assignment, so references already returned by current stay valid and see the new
    // values.
    static AppTheme theme = lightTheme();
    return theme;
}
} // namespace

const AppTheme& AppTheme::current() {
    return currentTheme();
}

void AppTheme::setCurrent(const AppTheme& theme) {
    currentTheme() = theme;
}

} // namespace velora
