/*
 * Parses one page into a tree that the rest of the HTML code reads. The input is first bounded by
 * HtmlInputGuard, and the bounded bytes are kept as a member because the parser's nodes point into
 * them. body() looks among the root's children for the body element. elements() walks everything
 * under the body. The same parser options are built for the parse and for freeing the output.
 */
#include "presentation/widgets/html/html_document_tree.h"

#include "core/diagnostics/log_categories.h"
#include "presentation/widgets/html/html_input_guard.h"

#include <QDebug>
#include <gumbo.h>

namespace velora {

namespace {

GumboOptions parserOptions() {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // the errors are not read; keep none
    return options;
}

} // namespace

HtmlDocumentTree::HtmlDocumentTree(const QString& html) {
    // The bounded bytes are moved into m_source before parsing, so the parser reads the buffer
    // that lives as long as the tree and not a temporary.
    HtmlInputGuard::Result bounded = HtmlInputGuard::bounded(html.toUtf8());
    m_source = std::move(bounded.html);
    m_cut = bounded.cut;
    if (m_cut) {
        qCInfo(lcUi) << "HTML page cut to" << m_source.size() << "bytes before parsing";
    }
    const GumboOptions options = parserOptions();
    m_output = gumbo_parse_with_options(&options, m_source.constData(),
                                        static_cast<size_t>(m_source.size()));
}

HtmlDocumentTree::~HtmlDocumentTree() {
    // Freeing takes the same options as the parse, rebuilt by parserOptions().
    const GumboOptions options = parserOptions();
    gumbo_destroy_output(&options, m_output);
}

const GumboInternalNode* HtmlDocumentTree::root() const {
    return m_output ? m_output->root : nullptr;
}

const GumboInternalNode* HtmlDocumentTree::body() const {
    const GumboNode* root = m_output ? m_output->root : nullptr;
    if (!root || root->type != GUMBO_NODE_ELEMENT) {
        return nullptr;
    }
    // Returns the first body child of the html element. Returns null when there is no root, when
    // the root is not an element, or when no body is found.
    for (unsigned i = 0; i < root->v.element.children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(root->v.element.children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY) {
            return child;
        }
    }
    return nullptr;
}

std::vector<HtmlElement> HtmlDocumentTree::elements() const {
    std::vector<HtmlElement> found;
    std::vector<const GumboNode*> pending;
    if (const GumboNode* start = body()) {
        pending.push_back(start);
    }
    // Walks depth-first with an explicit stack instead of recursion, so deep nesting does not grow
    // the call stack.
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        // Text, comment and whitespace nodes are skipped. Template nodes are kept, and their
        // children are walked too.
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) {
            continue;
        }
        found.emplace_back(node);
        const GumboVector& children = node->v.element.children;
        // Children are pushed last to first, so they pop in document order. For children A, B, C
        // the pushes are C, B, A, so A is popped first, and A's children come out before B.
        for (unsigned i = children.length; i > 0; --i) {
            pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
        }
    }
    return found;
}

} // namespace velora
