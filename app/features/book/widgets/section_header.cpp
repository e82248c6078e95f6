/*
 * Builds a section heading as a column: a row with the bold title followed by a stretch, then the
 * subtitle only when it is not empty. A control added later goes into the title row after the
 * stretch, so it sits at the right edge.
 */
#include "features/book/widgets/section_header.h"

#include "presentation/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velora {

SectionHeader::SectionHeader(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_title(title) {
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_titleRow = new QHBoxLayout;
    m_titleRow->setContentsMargins(0, 0, 0, 0);
    m_titleRow->addWidget(new ThemedLabel(
        title,
        [](const AppTheme& theme) {
            return theme.titleMedium.withSize(18).withWeight(QFont::Bold);
        },
        this));
    m_titleRow->addStretch(1);
    column->addLayout(m_titleRow);
    if (!subtitle.isEmpty()) {
        column->addWidget(new ThemedLabel(
            subtitle, [](const AppTheme& theme) { return theme.bodySmall; }, this));
    }
}

void SectionHeader::setTrailing(QWidget* control) {
    // This also accepts a control that was created without a parent.
    control->setParent(this);
    m_titleRow->addWidget(control);
}

} // namespace velora
