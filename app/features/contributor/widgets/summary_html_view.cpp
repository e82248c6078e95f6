#include "features/contributor/widgets/summary_html_view.h"

#include "presentation/themes/app_theme.h"
#include "presentation/themes/reading_text_style.h"
#include "presentation/widgets/html/html_element.h"

namespace velora {

SummaryHtmlView::SummaryHtmlView(const QString& html, QWidget* parent)
    : HtmlView(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setLoadsPictures(false);
    setBaseStyle(readingTextStyle(AppTheme::current(), kFontSize, kLineHeight));
    setStyleFunction([](const HtmlElement&) {
        return HtmlStyleMap{{QStringLiteral("text-align"), QStringLiteral("justify")}};
    });
    setHtml(html);
}

void SummaryHtmlView::resizeEvent(QResizeEvent* event) {
    HtmlView::resizeEvent(event);
    // The page's column does not ask for a height at the width it gives: hold the text's.
    const int wanted = heightForWidth(width());
    if (minimumHeight() != wanted) {
        setMinimumHeight(wanted);
    }
}

} // namespace velora
