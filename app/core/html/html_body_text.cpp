/*
 * Extracts the text of an HTML document's body with the gumbo parser. The input is parsed as
 * UTF-8, the body element is found under the root, and the text of every node beneath it is joined
 * in document order. The parse tree is then freed.
 */
#include "core/html/html_body_text.h"

#include <gumbo.h>
#include <vector>

namespace velora {

namespace {

const GumboNode* bodyOf(const GumboNode* root) {
    // Only the direct children of gumbo's root element are searched for the body.
    if (root->type != GUMBO_NODE_ELEMENT) {
        return nullptr;
    }
    const GumboVector& children = root->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY) {
            return child;
        }
    }
    return nullptr;
}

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
            // Children are pushed from last to first so the stack pops them in document order:
            // <p>a<b>b</b>c</p> yields "abc".
            for (unsigned int i = children.length; i > 0; --i) {
                pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
            }
            break;
        }
        // Comments and any other node kinds add nothing.
        default:
            break;
        }
    }
    return text;
}

} // namespace

QString HtmlBodyText::of(const QString& html) {
    const QByteArray source = html.toUtf8();
    GumboOutput* output =
        gumbo_parse_with_options(&kGumboDefaultOptions, source.constData(), source.size());
    QString text;
    if (const GumboNode* body = bodyOf(output->root)) {
        // Only the ends are trimmed; whitespace between nodes stays as written.
        text = QString::fromUtf8(textContent(body)).trimmed();
    }
    // Freed only after the text has been copied out of the nodes, which the output owns.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return text;
}

} // namespace velora
