/*
 * Computes the page bounds that decide which table-of-contents entries cover a page; each bound is
 * the first page after an entry.
 */
#include "features/book/book_table/models/toc_page_range.h"

namespace velora {

qint64 TocPageRange::lastPageBound(const QString& totalPages) {
    bool ok = false;
    // Surrounding spaces are ignored; text that is not an integer, e.g. empty or "12a", gives
    // 9999.
    const qint64 pages = totalPages.trimmed().toLongLong(&ok);
    return ok ? pages : 9999;
}

qint64 TocPageRange::upperBoundOf(const QList<TableOfContentModel>& entries, int index,
                                  const QString& totalPages) {
    // E.g. entries at pages 1, 5 and 9 with total pages 20: index 0 ends before 5, and the last
    // index ends at 21, so it covers 9 to 20. A negative index also takes the book's bound.
    if (index >= 0 && index + 1 < entries.size()) {
        return entries.at(index + 1).pageNumber;
    }
    return lastPageBound(totalPages) + 1;
}

qint64 TocPageRange::childUpperBoundOf(const std::vector<TableOfContent>& children, int childIndex,
                                       qint64 parentUpperBound) {
    // A negative childIndex, or the last child, takes the parent's upper bound.
    const auto next = static_cast<std::size_t>(childIndex) + 1;
    if (childIndex >= 0 && next < children.size()) {
        return children.at(next).pageNumber;
    }
    return parentUpperBound;
}

} // namespace velora
