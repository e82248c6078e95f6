/*
 * A flat, icon-only tool button showing a drawn back arrow, registered through
 * EscapeActions::markBack. Its arrow is redrawn in the current theme's icon colour whenever the
 * palette changes.
 */
#include "presentation/widgets/back_arrow_button.h"

#include "core/ui/escape_actions.h"

#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"

#include <QEvent>

namespace velora {

BackArrowButton::BackArrowButton(QWidget* parent)
    : QToolButton(parent) {
    setObjectName(QStringLiteral("backButton"));
    setAutoRaise(true);
    setIcon(DrawnIcons::arrowBack(AppTheme::current().icon));
    setIconSize(QSize(24, 24));
    // The text is not shown in icon-only style, but it still names the button.
    setText(kName);
    setAccessibleName(kName);
    EscapeActions::markBack(this);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setCursor(Qt::PointingHandCursor);
}

void BackArrowButton::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The arrow takes the icon colour of the theme in force.
        setIcon(DrawnIcons::arrowBack(AppTheme::current().icon));
    }
}

} // namespace velora
