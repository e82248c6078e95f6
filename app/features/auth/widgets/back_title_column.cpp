/*
 * Builds the column as back arrow, stretch 1, title, line, 8 of spacing and stretch 2. addBody
 * slides each widget in above that last stretch, so the bodies stay in the order they were added.
 */
#include "features/auth/widgets/back_title_column.h"

#include "presentation/widgets/back_arrow_button.h"
#include "presentation/widgets/themed_label.h"

#include <QVBoxLayout>

namespace velora {

BackTitleColumn::BackTitleColumn(const QString& title, const QString& line, QWidget* parent)
    : VerticalScrollColumn(16, parent) {
    m_back = new BackArrowButton(content());
    column()->addWidget(m_back, 0, Qt::AlignLeft);
    column()->addStretch(1);

    m_title = new ThemedLabel(
        title, [](const AppTheme& theme) { return theme.displayLarge; }, content());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column()->addWidget(m_title);
    m_line = new ThemedLabel(
        line, [](const AppTheme& theme) { return theme.bodyLarge; }, content());
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    column()->addWidget(m_line);
    column()->addSpacing(8);
    // The free room below the body is twice that above the title.
    column()->addStretch(2);
}

void BackTitleColumn::addBody(QWidget* widget) {
    widget->setParent(content());
    // count() - 1 is the final stretch: with the six items built above, the first body goes in at
    // 5 and the next at 6.
    column()->insertWidget(column()->count() - 1, widget);
}

} // namespace velora
