/*
 * Builds one section of a policy text: a wrapped heading in the caller's style made bold, and an
 * HtmlView, indented 20 on each side, that justifies every element. markupOf turns the stored text
 * into markup, and render hands it to the view with a base style taken from the theme. A palette
 * change repeats render.
 */
#include "features/profile/account_pages/policy_section.h"

#include "features/profile/account_pages/account_page_styles.h"
#include "presentation/widgets/html/html_view.h"
#include "presentation/widgets/themed_label.h"

#include <QEvent>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace velora {

PolicySection::PolicySection(const QString& heading, StyleOf headingStyle, const QString& text,
                             QWidget* parent)
    : QWidget(parent)
    , m_text(text) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_heading = new ThemedLabel(
        heading,
        [style = std::move(headingStyle)](const AppTheme& theme) {
            // Whatever weight the given style has, the heading is bold.
            return style(theme).withWeight(QFont::Bold);
        },
        this);
    m_heading->setWordWrap(true);
    column->addWidget(m_heading);

    auto* indented = new QHBoxLayout;
    indented->setContentsMargins(20, 0, 20, 0);
    m_body = new HtmlView(this);
    m_body->setObjectName(QStringLiteral("policyText"));
    m_body->setStyleFunction([](const HtmlElement&) {
        return HtmlStyleMap{{QStringLiteral("text-align"), QStringLiteral("justify")}};
    });
    indented->addWidget(m_body);
    column->addLayout(indented);
    render();
}

QString PolicySection::markupOf(const QString& text) {
    // Markup stored with its angle brackets escaped is still markup, never text to show.
    if (!text.contains(QLatin1Char('<')) && text.contains(QLatin1String("&lt;"))) {
        // Decodes the references once: "&lt;p&gt;Libur&lt;/p&gt;" becomes "<p>Libur</p>", which
        // counts as rich text and is returned.
        QString decoded = QTextDocumentFragment::fromHtml(text).toPlainText();
        if (Qt::mightBeRichText(decoded)) {
            return decoded;
        }
    }
    // Text that Qt's heuristic takes for rich text goes to the renderer unchanged.
    if (Qt::mightBeRichText(text)) {
        return text;
    }
    // An older text without any tag keeps its line breaks.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void PolicySection::render() {
    const TextStyle style = AccountPageStyles::policyText(AppTheme::current());
    HtmlBaseStyle base;
    base.fontFamily = AppTheme::current().fontFamily;
    base.fontSize = style.size;
    // The line height is 1.5 times the font size; size and colour come from the policy style, and
    // links take the primary colour.
    base.lineHeight = 1.5;
    base.color = style.color;
    base.linkColor = AppTheme::current().primary;
    m_body->setBaseStyle(base);
    // The markup is derived from the stored text on every render, so m_text keeps the original.
    m_body->setHtml(markupOf(m_text));
}

void PolicySection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The theme changed: the text takes its new colour.
    if (event->type() == QEvent::PaletteChange && m_body) {
        render();
    }
}

} // namespace velora
