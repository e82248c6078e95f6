#pragma once

#include <QString>
#include <vector>

namespace velora {

// One entry of a book's table of contents, with its nested entries.
struct TableOfContent {
    QString tableOfContentId;
    QString contentValue; // the entry's title as HTML
    qint64 partnerReferenceId = 0;
    QString styleType;
    qint64 pageNumber = 0; // the page at which the entry starts
    qint64 styleValue = 0;
    std::vector<TableOfContent> children;

    bool operator==(const TableOfContent&) const = default;
};

} // namespace velora
