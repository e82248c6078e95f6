/*
 * Renders a question's discussion HTML inside a rounded card drawn in the theme's card colour,
 * padded 16 px. The HTML view gets a base style from the app font and the theme's body colour, and
 * a style function that gives every element the same justified 16 px text.
 */
#include "features/exam/history/widgets/discussion_card.h"

#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/html/html_view.h"

#include <QPainter>
#include <QVBoxLayout>

namespace velora {

DiscussionCard::DiscussionCard(const QString& html, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    m_html = new HtmlView(this);
    const AppTheme& theme = AppTheme::current();
    HtmlBaseStyle base;
    base.fontFamily = AppFonts::family();
    base.fontSize = 16;
    base.color = theme.bodyLarge.color;
    m_html->setBaseStyle(base);
    // The function ignores which element it is given, so every element gets the same style map.
    m_html->setStyleFunction([](const HtmlElement&) {
        return HtmlStyleMap{{QStringLiteral("text-align"), QStringLiteral("justify")},
                            {QStringLiteral("font-size"), QStringLiteral("16px")},
                            {QStringLiteral("font-family"), AppFonts::family()}};
    });
    m_html->setHtml(html);
    column->addWidget(m_html);
}

void DiscussionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::current().cardColor);
    // The card is painted as an 8 px rounded rectangle over the whole widget.
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace velora
