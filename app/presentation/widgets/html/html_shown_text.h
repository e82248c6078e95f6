#pragma once

#include <QSet>
#include <QString>

namespace velora {

// The visible text of a fragment of HTML as one text, the words a student reads in it: the
// pieces of HtmlVisibleText joined by one blank (entities decoded, inline tags joined, hidden
// and replaced elements left out).
class HtmlShownText {
public:
    // Elements carrying `replacedClass` (when not empty) are replaced by widgets and add no text;
    // details elements keyed in `toggledDetails` show opposite to how the page writes them.
    static QString of(const QString& html, const QString& replacedClass = {},
                      const QSet<unsigned>& toggledDetails = {});
};

} // namespace velora
