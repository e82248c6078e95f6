#include "features/profile/account_pages/policy_section.h"

#include "features/profile/account_pages/account_page_styles.h"
#include "presentation/widgets/justified_text_view.h"
#include "presentation/widgets/themed_label.h"

#include <QVBoxLayout>

namespace velora {

PolicySection::PolicySection(const QString& heading, StyleOf headingStyle, const QString& text,
                             QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_heading = new ThemedLabel(
        heading,
        [style = std::move(headingStyle)](const AppTheme& theme) {
            return style(theme).withWeight(QFont::Bold);
        },
        this);
    m_heading->setWordWrap(true);
    column->addWidget(m_heading);

    auto* indented = new QHBoxLayout;
    indented->setContentsMargins(20, 0, 20, 0);
    m_body = new JustifiedTextView(text, &AccountPageStyles::policyText, this);
    indented->addWidget(m_body);
    column->addLayout(indented);
}

} // namespace velora
