#pragma once

#include <QtGlobal>
#include <algorithm>

namespace velora {

// How a list of items is split into pages of a fixed size.
struct PagedGridRule {
    static constexpr int kMaxPages = 9999;

    // The items over the page size rounded up, at least 1 and at most 9999.
    static int pageCount(qsizetype items, int pageSize) {
        const qsizetype pages = pageSize > 0 ? (items + pageSize - 1) / pageSize : 1;
        return static_cast<int>(std::clamp<qsizetype>(pages, 1, kMaxPages));
    }
    // The first item of page `page` (from 0).
    static qsizetype pageStart(int page, int pageSize) {
        return static_cast<qsizetype>(page) * pageSize;
    }
    // One past the last item of page `page`: the smaller of the next page's start and `items`.
    static qsizetype pageEnd(int page, int pageSize, qsizetype items) {
        return std::min(pageStart(page, pageSize) + pageSize, items);
    }
};

} // namespace velora
