#pragma once

#include <QString>

struct GumboInternalNode;

namespace velora {

// A <details> element: its summary always shows, the rest only while it is open.
class HtmlDetails {
public:
    // Stands in for the summary of a details element that has none, as a browser's does.
    static inline const QString kDefaultSummary = QStringLiteral("Detail");

    // Its first summary child, or null.
    static const GumboInternalNode* summaryOf(const GumboInternalNode* details);
    // Whether the author wrote it open.
    static bool isWrittenOpen(const GumboInternalNode* details);
    // Tells the details elements of one page apart, the same each time the page is parsed.
    static unsigned keyOf(const GumboInternalNode* details);
};

} // namespace velora
