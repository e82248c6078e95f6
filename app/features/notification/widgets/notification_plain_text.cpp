#include "features/notification/widgets/notification_plain_text.h"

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

// The body is a child of the html element, which is the root.
const GumboNode* findBody(const GumboNode* root) {
    const GumboVector* children = childrenOf(root);
    for (unsigned int i = 0; children && i < children->length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children->data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY) {
            return child;
        }
    }
    return nullptr;
}

// Parses `html` and hands the chosen node's text back.
template <typename Pick> QString textOf(const QString& html, Pick pick) {
    const QByteArray utf8 = html.toUtf8();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(),
                                                   static_cast<size_t>(utf8.size()));
    QByteArray text;
    if (const GumboNode* node = pick(output)) {
        appendText(node, text);
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return QString::fromUtf8(text);
}

} // namespace

QString NotificationPlainText::bodyText(const QString& html) {
    return textOf(html, [](const GumboOutput* output) { return findBody(output->root); });
}

QString NotificationPlainText::documentText(const QString& html) {
    return textOf(html, [](const GumboOutput* output) { return output->root; });
}

QString NotificationPlainText::of(const QString& body) {
    return documentText(bodyText(body));
}

} // namespace velora
