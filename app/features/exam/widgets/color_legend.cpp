/*
 * Builds a column with one row per entry: a 15 px square in the entry's colour, with a grey border
 * when asked, then its text in the theme's medium body style. Rows stretch at their end so squares
 * and texts stay to the left.
 */
#include "features/exam/widgets/color_legend.h"

#include "presentation/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velora {

ColorLegend::ColorLegend(const QList<Entry>& entries, QWidget* parent)
    : QWidget(parent)
    , m_entries(entries) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const Entry& entry : entries) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* square = new QWidget(this);
        square->setFixedSize(15, 15);
        // The colour is written into a style sheet by its name, and the border is either a 1 px
        // grey line or none.
        square->setStyleSheet(QStringLiteral("background: %1; border: %2;")
                                  .arg(entry.fill.name(), entry.bordered
                                                              ? QStringLiteral("1px solid #9E9E9E")
                                                              : QStringLiteral("none")));
        row->addWidget(square);
        row->addWidget(new ThemedLabel(
            entry.text, [](const AppTheme& theme) { return theme.bodyMedium; }, this));
        row->addStretch(1);
        column->addLayout(row);
    }
}

} // namespace velora
