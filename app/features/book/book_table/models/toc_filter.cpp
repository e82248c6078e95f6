/*
 * Filters the table of contents by a case-insensitive substring match on the plain text of each
 * title, and keeps each shown entry's position in the book's list.
 */
#include "features/book/book_table/models/toc_filter.h"

#include "presentation/widgets/html/html_body_text.h"

namespace velora {

QString TocFilter::titleOf(const TableOfContent& entry) {
    return HtmlBodyText::of(entry.contentValue);
}

QList<ShownTocEntry> TocFilter::apply(const QList<TableOfContentModel>& entries,
                                      const QString& query) {
    QList<ShownTocEntry> shown;
    if (query.isEmpty()) {
        // An empty query lists every entry unchanged, with none marked as a filtered copy.
        for (qsizetype k = 0; k < entries.size(); ++k) {
            shown.append({entries.at(k), static_cast<int>(k), false});
        }
        return shown;
    }
    const QString needle = query.toLower();
    // E.g. query "bab" against an entry whose title does not match, with children "Bab 1" and
    // "Lampiran": only the child matches, so the shown copy holds just "Bab 1" and keeps the
    // original index k.
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const TableOfContentModel& entry = entries.at(k);
        const bool titleMatches = titleOf(entry).toLower().contains(needle);
        std::vector<TableOfContent> matchingChildren;
        for (const TableOfContent& child : entry.children) {
            if (titleOf(child).toLower().contains(needle)) {
                matchingChildren.push_back(child);
            }
        }
        if (!titleMatches && matchingChildren.empty()) {
            continue;
        }
        // A shown entry is always rebuilt through fromEntity and marked as a filtered copy, even
        // when its own title matches and all its children stay.
        TableOfContent copy = entry;
        if (!titleMatches) {
            copy.children = std::move(matchingChildren);
        }
        shown.append({TableOfContentModel::fromEntity(copy), static_cast<int>(k), true});
    }
    return shown;
}

} // namespace velora
