#pragma once

#include "presentation/widgets/html/html_style.h"

namespace velora {

class HtmlElement;

// What an element looks like before any style is given: the usual browser defaults of its tag
// and its presentational attributes (align, bgcolor, a table's border).
class HtmlTagDefaults {
public:
    static HtmlStyleMap declarations(const HtmlElement& element, const QColor& linkColor);
};

} // namespace velora
