#pragma once

#include "presentation/widgets/html/html_element.h"

#include <QString>
#include <vector>

struct GumboInternalNode;
struct GumboInternalOutput;

namespace velora {

// One page parsed by the HTML5 parser, which turns any input (broken markup included) into a
// tree the way browsers do. Input beyond what a page needs is cut first (HtmlInputGuard).
class HtmlDocumentTree {
public:
    explicit HtmlDocumentTree(const QString& html);
    ~HtmlDocumentTree();
    HtmlDocumentTree(const HtmlDocumentTree&) = delete;
    HtmlDocumentTree& operator=(const HtmlDocumentTree&) = delete;

    // The body element; the parser always makes one.
    const GumboInternalNode* body() const;
    // The html element, root of the tree.
    const GumboInternalNode* root() const;
    // Every element under the body, the body first, in document order.
    std::vector<HtmlElement> elements() const;
    // Whether the input was cut before parsing.
    bool wasCut() const { return m_cut; }

private:
    QByteArray m_source; // the parser's nodes point into it
    GumboInternalOutput* m_output = nullptr;
    bool m_cut = false;
};

} // namespace velora
