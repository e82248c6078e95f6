#pragma once

#include <QList>
#include <QString>

namespace velora {

// The visible text of a book page and the places a query occurs in it.
class BookTextSearch {
public:
    // Scripts and styles removed, tags and character entities (not decoded) turned into blanks,
    // control characters blanked, white space collapsed, trimmed.
    static QString stripHtml(const QString& html);
    // Every offset at which `query` starts in `text`, overlapping occurrences included; none for
    // an empty query.
    static QList<int> occurrences(const QString& text, const QString& query);
};

} // namespace velora
