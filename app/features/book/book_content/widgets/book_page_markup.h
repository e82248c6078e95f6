#pragma once

#include "presentation/widgets/html/html_style.h"

#include <QString>

namespace velora {

class HtmlElement;

// How the reader prepares one page of a book for the HTML renderer: the clean-up of the markup
// and the styles it imposes on every element. (Search hits are marked in the rendered text.)
class BookPageMarkup {
public:
    // Removes the stray ` th="..."` attributes that the authoring tool leaves in tags.
    static QString _sanitizeHtml(const QString& html);

    // The declarations the reader adds to `element`: justified text in the application's font,
    // the element's own margins, paddings and list style, and the table and mark look.
    static HtmlStyleMap pageElementStyles(const HtmlElement& element);
};

} // namespace velora
