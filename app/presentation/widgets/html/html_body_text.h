#pragma once

#include <QString>

namespace velora {

// The text a person reads in an HTML fragment, as the HTML parser builds it.
class HtmlBodyText {
public:
    // The text of every text node of the document body, in document order, trimmed; "" for a
    // document without a body.
    static QString of(const QString& html);
};

} // namespace velora
