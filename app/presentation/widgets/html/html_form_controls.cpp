/*
 * Finds the text a <select> shows on the page. Option elements are gathered in document order, one
 * option is chosen from them, and its label or its own text is returned with whitespace
 * normalized. An empty select gives an empty string.
 */
#include "presentation/widgets/html/html_form_controls.h"

#include "presentation/widgets/html/html_gumbo_nodes.h"
#include "presentation/widgets/html/html_node_text.h"
#include "presentation/widgets/html/html_visible_text.h"

#include <gumbo.h>
#include <vector>

namespace velora {

namespace {

bool hasAttribute(const GumboNode* element, const char* name) {
    return gumbo_get_attribute(&element->v.element.attributes, name) != nullptr;
}

// Descends into optgroups at any depth, but an option that sits under any other element is not
// collected.
void collectOptions(const GumboNode* parent, std::vector<const GumboNode*>& options) {
    for (unsigned i = 0; i < childrenOf(parent).length; ++i) {
        const GumboNode* child = childAt(parent, i);
        if (child->type != GUMBO_NODE_ELEMENT) {
            continue;
        }
        if (child->v.element.tag == GUMBO_TAG_OPTION) {
            options.push_back(child);
        } else if (child->v.element.tag == GUMBO_TAG_OPTGROUP) {
            collectOptions(child, options);
        }
    }
}

} // namespace

QString HtmlFormControls::chosenOptionText(const GumboInternalNode* select) {
    std::vector<const GumboNode*> options;
    collectOptions(select, options);
    const GumboNode* chosen = nullptr;
    // Later matches overwrite earlier ones, so with two options marked selected the last one wins.
    for (const GumboNode* option : options) {
        if (hasAttribute(option, "selected")) {
            chosen = option;
        }
    }
    // Runs only when no option is marked selected. It keeps the first option that is not disabled.
    for (auto it = options.cbegin(); !chosen && it != options.cend(); ++it) {
        if (!hasAttribute(*it, "disabled")) {
            chosen = *it;
        }
    }
    // Reached only when every option is disabled; the first option is shown anyway.
    if (!chosen && !options.empty()) {
        chosen = options.front();
    }
    if (!chosen) {
        return {};
    }
    if (const GumboAttribute* label = gumbo_get_attribute(&chosen->v.element.attributes, "label");
        label && *label->value) {
        return HtmlVisibleText::normalized(QString::fromUtf8(label->value));
    }
    return HtmlVisibleText::normalized(HtmlNodeText::of(chosen, HtmlNodeText::Elements::Joined));
}

} // namespace velora
