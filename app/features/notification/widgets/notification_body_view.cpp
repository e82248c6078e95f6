/*
 * Renders a notification body through HtmlView with picture loading off and a style function that
 * justifies every element. The base reading style comes from the current theme at size 18 and line
 * height 1.5.
 */
#include "features/notification/widgets/notification_body_view.h"

#include "presentation/themes/app_theme.h"
#include "presentation/themes/reading_text_style.h"
#include "presentation/widgets/html/html_element.h"

#include <QEvent>

namespace velora {

NotificationBodyView::NotificationBodyView(const QString& html, QWidget* parent)
    : HtmlView(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setLoadsPictures(false);
    setStyleFunction([](const HtmlElement&) {
        return HtmlStyleMap{{QStringLiteral("text-align"), QStringLiteral("justify")}};
    });
    applyTheme();
    setHtml(html);
}

void NotificationBodyView::applyTheme() {
    setBaseStyle(readingTextStyle(AppTheme::current(), kFontSize, kLineHeight));
}

void NotificationBodyView::changeEvent(QEvent* event) {
    HtmlView::changeEvent(event);
    // The theme changed: the text takes its new colour.
    if (event->type() == QEvent::PaletteChange) {
        applyTheme();
        // Renders the same markup again so that the new base style takes effect.
        setHtml(html());
    }
}

} // namespace velora
