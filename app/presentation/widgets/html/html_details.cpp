/*
 * Reads three facts about a details element from the Gumbo tree: its first summary child, whether
 * it has an open attribute, and the source offset of its start tag as a key.
 */
#include "presentation/widgets/html/html_details.h"

#include "presentation/widgets/html/html_gumbo_nodes.h"

#include <gumbo.h>

namespace velora {

const GumboInternalNode* HtmlDetails::summaryOf(const GumboInternalNode* details) {
    for (unsigned i = 0; i < childrenOf(details).length; ++i) {
        const GumboNode* child = childAt(details, i);
        // Only direct children are searched, so a summary nested deeper is not found.
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_SUMMARY) {
            return child;
        }
    }
    return nullptr;
}

bool HtmlDetails::isWrittenOpen(const GumboInternalNode* details) {
    // Presence alone counts, so open="false" still reads as open.
    return gumbo_get_attribute(&details->v.element.attributes, "open") != nullptr;
}

unsigned HtmlDetails::keyOf(const GumboInternalNode* details) {
    // Where its start tag stands in the page's text.
    return details->v.element.start_pos.offset;
}

} // namespace velora
