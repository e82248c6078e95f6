#include "features/notification/widgets/notification_plain_text.h"

#include "presentation/widgets/html/html_body_text.h"

namespace velora {

QString NotificationPlainText::of(const QString& body) {
    // The decoded text is not parsed as HTML again: a second parse would take a decoded "<y"
    // for the start of a tag and drop the words up to the next ">".
    return HtmlBodyText::withoutTags(HtmlBodyText::of(body));
}

} // namespace velora
