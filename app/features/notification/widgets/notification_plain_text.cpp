#include "features/notification/widgets/notification_plain_text.h"

#include "presentation/widgets/html/html_document_tree.h"

#include <gumbo.h>

#include <QByteArray>
#include <QList>

namespace velora {

namespace {

const GumboVector* childrenOf(const GumboNode* node) {
    switch (node->type) {
    case GUMBO_NODE_DOCUMENT:
        return &node->v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        return &node->v.element.children;
    default:
        return nullptr;
    }
}

bool isText(const GumboNode* node) {
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA ||
           node->type == GUMBO_NODE_WHITESPACE;
}

// Walks without recursion: a deeply nested body must not exhaust the stack.
void appendText(const GumboNode* root, QByteArray& out) {
    QList<const GumboNode*> pending{root};
    while (!pending.isEmpty()) {
        const GumboNode* node = pending.takeLast();
        if (isText(node)) {
            out.append(node->v.text.text);
            continue;
        }
        if (const GumboVector* children = childrenOf(node)) {
            for (unsigned int i = children->length; i-- > 0;) {
                pending.append(static_cast<const GumboNode*>(children->data[i]));
            }
        }
    }
}

// Parses `html` (through the renderer's input bounds) and hands the chosen node's text back.
template <typename Pick> QString textOf(const QString& html, Pick pick) {
    const HtmlDocumentTree tree(html);
    QByteArray text;
    if (const GumboNode* node = pick(tree)) {
        appendText(node, text);
    }
    return QString::fromUtf8(text);
}

} // namespace

QString NotificationPlainText::bodyText(const QString& html) {
    return textOf(html, [](const HtmlDocumentTree& tree) { return tree.body(); });
}

QString NotificationPlainText::documentText(const QString& html) {
    return textOf(html, [](const HtmlDocumentTree& tree) { return tree.root(); });
}

QString NotificationPlainText::of(const QString& body) {
    return documentText(bodyText(body));
}

} // namespace velora
