#pragma once

#include <gumbo.h>

namespace velora {

// Reading the parser's tree, shared by what walks it.

inline const GumboVector& childrenOf(const GumboNode* node) {
    return node->v.element.children;
}

inline const GumboNode* childAt(const GumboNode* node, unsigned i) {
    return static_cast<const GumboNode*>(childrenOf(node).data[i]);
}

inline bool isElement(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

} // namespace velora
