/*
 * Builds the top row of a search page: a back arrow that pops the nearest navigator, then a search
 * field 44 high that takes all the width left.
 */
#include "presentation/widgets/search_header_row.h"

#include "core/ui/navigator.h"
#include "presentation/widgets/back_arrow_button.h"
#include "presentation/widgets/search_field.h"

#include <QHBoxLayout>

namespace velora {

SearchHeaderRow::SearchHeaderRow(const QString& hint, bool showMagnifier, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 16, 0);
    auto* back = new BackArrowButton(this);
    connect(back, &QAbstractButton::clicked, this, [this] {
        // The navigator is looked up when the click happens, so the row can be built before it is
        // placed under one. With no navigator the click does nothing.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    row->addWidget(back);
    m_field = new SearchField(hint, showMagnifier, this);
    m_field->setFixedHeight(44);
    row->addWidget(m_field, 1);
}

} // namespace velora
