#pragma once

#include <QString>
#include <QTextListFormat>
#include <functional>
#include <optional>

struct GumboInternalNode;

namespace velora {

// The numbers of an ordered list as its author wrote them: "start", "reversed" and each
// item's "value".
class HtmlListNumbering {
public:
    // The number of the first item; a reversed list counts down from its item count.
    static int firstNumber(const GumboInternalNode* list, int itemCount);
    // +1, or -1 for a reversed list.
    static int step(const GumboInternalNode* list);
    // Whether the numbers differ from 1, 2, 3...
    static bool isAuthored(const GumboInternalNode* list);
    // The list items among `list`'s children that `shows` lets through.
    static int itemCount(const GumboInternalNode* list,
                         const std::function<bool(const GumboInternalNode*)>& shows);
    // An item's own "value", when it has a valid one.
    static std::optional<int> valueOf(const GumboInternalNode* item);

    // The marker of `number` in a numbered `style` ("4.", "d.", "iv."); numbers that a style
    // cannot write (0 and below in letters or Roman numerals) are written as decimals.
    static QString marker(int number, QTextListFormat::Style style);
    static bool isNumbered(QTextListFormat::Style style);
};

} // namespace velora
