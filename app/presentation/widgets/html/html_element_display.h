#pragma once

#include "presentation/widgets/html/html_style.h"

#include <functional>

struct GumboInternalNode;

namespace velora {

class HtmlElement;
class HtmlStyleSheet;

// Whether an element shows, decided alike for what is drawn and what is searched. The hidden
// attribute counts as a browser's own "display: none", which the author's styles may undo; the
// page's style sheet comes next and the element's style attribute last.
class HtmlElementDisplay {
public:
    enum class Visibility { Inherited, Visible, Hidden };
    struct Result {
        bool displayed = true; // false: neither the element nor its content takes any room
        Visibility visibility = Visibility::Inherited; // hidden: its text is not shown
    };

    // `inlineDeclarations` are those of the element's style attribute (none without one).
    static Result of(const HtmlElement& element, const HtmlStyleSheet& sheet,
                     const HtmlStyleMap& inlineDeclarations);
    // The same, reading the style attribute itself.
    static Result of(const HtmlElement& element, const HtmlStyleSheet& sheet);

    // A table cell's, through its row and row group, which a table's grid steps over; `of`
    // answers for one element.
    static Result ofCell(const GumboInternalNode* cell,
                         const std::function<Result(const HtmlElement&)>& of);

    // Whether text under an element with `result` shows, when its parent's text does or not.
    static bool isVisible(const Result& result, bool parentVisible);
};

} // namespace velora
