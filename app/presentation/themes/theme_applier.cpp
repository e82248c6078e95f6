/*
 * Turns an AppTheme into Qt's two styling inputs, a palette and a style sheet, and puts them in
 * force. `apply` makes the theme current and sets the palette on the whole application. When a
 * root widget is given, it also sets the style sheet, the palette and the font family on that
 * root. `palette` and `styleSheet` only read the theme. The two anonymous helpers format colours
 * and lengths as style-sheet values. Inside `apply` the palette must reach the root after the
 * style sheet.
 */
#include "presentation/themes/theme_applier.h"

#include <QApplication>
#include <QWidget>

namespace velora {

namespace {

// A colour as a style-sheet value, alpha included.
QString css(const QColor& color) {
    // An invalid colour, such as a QColor left unset in the theme, is written as the keyword
    // transparent rather than from its channel values.
    if (!color.isValid()) {
        return QStringLiteral("transparent");
    }
    // Each channel, alpha included, is written as an integer from 0 to 255. For example, a red at
    // alpha 160 gives rgba(255, 0, 0, 160).
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString px(qreal value) {
    // Style-sheet lengths are whole pixels: 1.5 gives 2px and 0.4 gives 0px, because qRound rounds
    // halves away from zero.
    return QString::number(qRound(value)) + QStringLiteral("px");
}

} // namespace

// Starts from a default QPalette and sets each role for every colour group. The text roles share
// bodyLarge's colour, and the surfaces use scaffoldBackground or cardColor.
QPalette ThemeApplier::palette(const AppTheme& theme) {
    QPalette palette;
    const QColor text = theme.bodyLarge.color;
    const QColor disabledText = theme.disabledButtonForeground();
    palette.setColor(QPalette::Window, theme.scaffoldBackground);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, theme.cardColor);
    palette.setColor(QPalette::AlternateBase, theme.scaffoldBackground);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, theme.inputHint);
    palette.setColor(QPalette::Button, theme.cardColor);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, theme.primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, theme.primary);
    palette.setColor(QPalette::LinkVisited, theme.primary);
    palette.setColor(QPalette::ToolTipBase, theme.cardColor);
    palette.setColor(QPalette::ToolTipText, text);
    // Light is the card colour made 20% lighter (factor 120).
    palette.setColor(QPalette::Light, theme.cardColor.lighter(120));
    palette.setColor(QPalette::Midlight, theme.cardColor);
    palette.setColor(QPalette::Mid, QColor(0xFF9E9E9E));
    palette.setColor(QPalette::Dark, QColor(0xFF616161));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0, 80));
    // Only the disabled group of the three text roles is overridden here. This has to come after
    // the all-group calls above, which would otherwise overwrite it.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

// Concatenates one block of rules per kind of control. Each block is filled by its own arg call,
// so %1 in a block means that block's first argument only.
QString ThemeApplier::styleSheet(const AppTheme& theme) {
    QString sheet;
    // Plain text fields outside the shared input control.
    sheet += QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit { background: transparent;"
                            " color: %1; border: %2 solid %3; border-radius: %4;"
                            " selection-background-color: %5; }\n")
                 .arg(css(theme.bodyLarge.color), px(theme.inputBorderWidth),
                      css(theme.inputBorder), px(theme.inputRadius), css(theme.primary));
    // Qt draws whole-pixel borders: 1.5 rounds up.
    sheet += QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus {"
                            " border: %1 solid %2; }\n")
                 .arg(px(theme.inputFocusedBorderWidth), css(theme.inputFocusedBorder));
    // Raised buttons.
    sheet += QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                            " border-radius: 4px; padding: 8px 16px; }\n"
                            "QPushButton:disabled { background: %3; color: %4; }\n")
                 .arg(css(theme.raisedButtonBackground), css(theme.raisedButtonForeground),
                      css(theme.disabledButtonBackground()), css(theme.disabledButtonForeground()));
    // Text buttons.
    sheet += QStringLiteral("QPushButton[flat=\"true\"] { background: transparent; color: %1; }\n")
                 .arg(css(theme.primary));
    // Outlined buttons.
    sheet += QStringLiteral("QPushButton[variant=\"outlined\"] { background: %1; color: %2;"
                            " border: 1px solid %3; border-radius: %4; }\n")
                 .arg(css(theme.outlinedButtonBackground), css(theme.outlinedButtonForeground),
                      css(QColor(0xFF9E9E9E)), px(theme.outlinedButtonRadius));
    // Tab strips: the selected tab on a rounded box, no divider.
    sheet += QStringLiteral("QTabBar::tab { background: transparent; color: %1; border: none;"
                            " padding: 8px 16px; border-radius: %2; }\n"
                            "QTabBar::tab:selected { background: %3; color: %4; }\n"
                            "QTabWidget::pane { border: none; }\n")
                 .arg(css(theme.tabUnselectedLabel), px(theme.tabIndicatorRadius),
                      css(theme.tabSelectedBackground), css(theme.tabSelectedLabel));
    // Progress indicators.
    sheet += QStringLiteral("QProgressBar { border: none; background: %1; border-radius: 2px;"
                            " text-align: center; }\n"
                            "QProgressBar::chunk { background: %2; border-radius: 2px; }\n")
                 .arg(css(theme.progressIndicator.lighter(180)), css(theme.progressIndicator));
    // Scroll bars: a thin rounded handle in the theme's colours on a clear track, no arrows.
    QColor handle = theme.inputHint;
    // The handle is the hint colour at alpha 160 of 255, so whatever is behind it partly shows
    // through.
    handle.setAlpha(160);
    // arg fills every occurrence of %1, so both orientations get the same thickness. The radius is
    // half of that: 8 gives 4px, which rounds the ends fully. Zero-sized add-line and sub-line
    // rules remove the arrow buttons.
    sheet += QStringLiteral("QScrollBar:horizontal { height: %1; background: transparent;"
                            " margin: 0; border: none; }\n"
                            "QScrollBar:vertical { width: %1; background: transparent;"
                            " margin: 0; border: none; }\n"
                            "QScrollBar::handle { background: %2; border-radius: %3; }\n"
                            "QScrollBar::handle:horizontal { min-width: 24px; }\n"
                            "QScrollBar::handle:vertical { min-height: 24px; }\n"
                            "QScrollBar::handle:hover, QScrollBar::handle:pressed {"
                            " background: %4; }\n"
                            "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0;"
                            " border: none; background: none; }\n"
                            "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
                 .arg(px(kScrollBarThickness), css(handle), px(kScrollBarThickness / 2.0),
                      css(theme.primary));
    // Tool tips take the card colour with body-coloured text, the same pair the palette gives
    // ToolTipBase and ToolTipText.
    sheet += QStringLiteral("QToolTip { background: %1; color: %2; border: none; }\n")
                 .arg(css(theme.cardColor), css(theme.bodyLarge.color));
    return sheet;
}

// The theme becomes current first, so controls that read AppTheme::current() when their palette
// changes, such as the back arrow, see the new theme. The application palette is set even when no
// root is given.
void ThemeApplier::apply(const AppTheme& theme, QWidget* root) {
    AppTheme::setCurrent(theme);
    const QPalette themed = palette(theme);
    // Pop-ups are windows of their own and take the application's palette.
    QApplication::setPalette(themed);
    // With no root, only the current theme and the application palette change.
    if (root == nullptr) {
        return;
    }
    // The style sheet first: replacing it restores the palette the old one found, so the
    // palette must come after it.
    root->setStyleSheet(styleSheet(theme));
    root->setPalette(themed);
    // Only the family is replaced, so the root keeps its font size and weight.
    QFont font = root->font();
    font.setFamily(theme.fontFamily);
    root->setFont(font);
    root->update();
}

} // namespace velora
