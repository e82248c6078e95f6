#pragma once

#include <QString>

namespace velora {

// The two-page spread of the reader: the left page sits at an even position of the book's page
// list, the right page at the next one.
class ReaderSpread {
public:
    // "hal 3-4 / 10", "hal 5 / 5" on a last single page, "hal 0 / 0" without pages.
    static QString label(int leftIndex, int pageCount);
    static bool canGoToPrevious(int leftIndex) { return leftIndex > 0; }
    static bool canGoToNext(int leftIndex, int pageCount) { return leftIndex + 2 < pageCount; }
    // The left position of the spread that shows `position` (odd positions are right pages).
    static int leftPositionOf(int position) { return position % 2 != 0 ? position - 1 : position; }
    // `position` kept within the pages; 0 without pages.
    static int clampToPages(int position, int pageCount);
};

} // namespace velora
