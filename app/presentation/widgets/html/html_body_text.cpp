#include "presentation/widgets/html/html_body_text.h"

#include "presentation/widgets/html/html_document_tree.h"

#include <gumbo.h>
#include <vector>

namespace velora {

namespace {

// Walks the tree without recursion, so deeply nested input cannot exhaust the stack.
QByteArray textContent(const GumboNode* top) {
    QByteArray text;
    std::vector<const GumboNode*> pending{top};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            text.append(node->v.text.text);
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboVector& children = node->v.element.children;
            for (unsigned int i = children.length; i > 0; --i) {
                pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
            }
            break;
        }
        default:
            break;
        }
    }
    return text;
}

} // namespace

QString HtmlBodyText::of(const QString& html) {
    // Parsed through the same bounds as every page: a title of 100 000 nested elements is cut
    // where no title reaches, instead of holding the window for minutes.
    const HtmlDocumentTree tree(html);
    const GumboNode* body = tree.body();
    return body ? QString::fromUtf8(textContent(body)).trimmed() : QString();
}

} // namespace velora
