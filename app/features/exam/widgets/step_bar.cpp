/*
 * Builds a bar on the theme's card colour with a horizontal row layout and fixed margins, for step
 * buttons added by its owner.
 */
#include "features/exam/widgets/step_bar.h"

#include "presentation/themes/app_theme.h"

#include <QHBoxLayout>

namespace velora {

StepBar::StepBar(QWidget* parent)
    : QWidget(parent) {
    // Auto-fill paints the palette's Window colour, which is set to the card colour.
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, AppTheme::current().cardColor);
    setPalette(shade);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 12, 16, 12);
}

} // namespace velora
