#pragma once

#include "data/models/table_of_content_model.h"

#include <QList>
#include <QString>

namespace velora {

// One entry the table of contents page lists: the entry (a filtered copy while searching) and
// the position of the entry it shows in the book's table of contents.
struct ShownTocEntry {
    TableOfContentModel entry;
    int index = 0;
    // A copy made by the filter: it is not in the book's list, so tapping its header changes
    // no expansion flag.
    bool isFilteredCopy = false;

    bool operator==(const ShownTocEntry&) const = default;
};

// The entries whose title, or one of whose children's titles, holds the search text.
class TocFilter {
public:
    // The entry's title: the text of its HTML.
    static QString titleOf(const TableOfContent& entry);
    // Every entry unchanged for an empty query; else the matching entries, each with all its
    // children when its own title matches, else only the matching children. Case is ignored;
    // the query is not trimmed.
    static QList<ShownTocEntry> apply(const QList<TableOfContentModel>& entries,
                                      const QString& query);
};

} // namespace velora
