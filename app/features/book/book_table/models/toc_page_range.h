#pragma once

#include "data/models/table_of_content_model.h"

#include <QList>
#include <QString>

namespace velora {

// Which table-of-contents entries hold the page on the left of the spread. An entry covers the
// pages from its own page up to, not including, the page of the entry after it.
class TocPageRange {
public:
    // The book's "total_pages" as a whole number, or 9999 when it is not one.
    static qint64 lastPageBound(const QString& totalPages);
    // The first page after the top-level entry at `index`: the next entry's page, else the
    // book's bound + 1.
    static qint64 upperBoundOf(const QList<TableOfContentModel>& entries, int index,
                               const QString& totalPages);
    // The first page after child `childIndex`: the next child's page, else the parent's bound.
    static qint64 childUpperBoundOf(const std::vector<TableOfContent>& children, int childIndex,
                                    qint64 parentUpperBound);
    // Whether `page` (-1 when no page is shown) lies in [from, to).
    static bool covers(qint64 from, qint64 to, qint64 page) {
        return page >= 0 && page >= from && page < to;
    }
};

} // namespace velora
