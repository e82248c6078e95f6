#pragma once

#include <QString>

struct GumboInternalNode;

namespace velora {

// The text under one node of a parsed page, in document order, without its markup.
class HtmlNodeText {
public:
    enum class Elements {
        Joined, // their text runs on: "x<sup>2</sup>" is "x2"
        Parted, // each starts after a blank, and those that show nothing are left out
    };
    static QString of(const GumboInternalNode* node, Elements elements);
};

} // namespace velora
