/*
 * Collects the text under one node in document order, walking depth first with its own stack and
 * pushing children last to first so the first is popped first. In Joined mode every text,
 * whitespace and CDATA node is appended as written. In Parted mode each kept element is opened by
 * a blank, and elements HtmlElementKinds::isSkipped names are dropped whole, text and all.
 */
#include "presentation/widgets/html/html_node_text.h"

#include "presentation/widgets/html/html_element.h"
#include "presentation/widgets/html/html_element_kinds.h"
#include "presentation/widgets/html/html_gumbo_nodes.h"

#include <vector>

namespace velora {

QString HtmlNodeText::of(const GumboInternalNode* node, Elements elements) {
    const bool parted = elements == Elements::Parted;
    QString text;
    // A stack, not recursion: the node may be nested deeper than the call stack allows.
    std::vector<const GumboNode*> pending{node};
    while (!pending.empty()) {
        const GumboNode* current = pending.back();
        pending.pop_back();
        if (current->type == GUMBO_NODE_TEXT || current->type == GUMBO_NODE_WHITESPACE ||
            current->type == GUMBO_NODE_CDATA) {
            text += QString::fromUtf8(current->v.text.text);
            continue;
        }
        if (!isElement(current) ||
            (parted && HtmlElementKinds::isSkipped(HtmlElement::tagNameOf(current)))) {
            continue;
        }
        // The node itself gets a blank too when it is an element: "<p>x<sup>2</sup></p>" gives " x
        // 2", where Joined gives "x2".
        if (parted) {
            text += QLatin1Char(' ');
        }
        for (unsigned i = childrenOf(current).length; i > 0; --i) {
            pending.push_back(childAt(current, i - 1));
        }
    }
    return text;
}

} // namespace velora
