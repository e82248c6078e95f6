#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct GumboInternalNode;

namespace velora {

// The text of a fragment of HTML as the renderer shows it: character entities decoded, inline
// tags joined, scripts and what the author hid left out (the hidden attribute, display and
// visibility, the body of a details written closed), formulas written out in one line, white
// space collapsed to single blanks.
// The renderer splits a page into text documents around the elements it replaces by widgets;
// the text comes in the same pieces, so that a search never counts a hit across a widget that
// no mark can span.
class HtmlVisibleText {
public:
    // The pieces of visible text, in order; elements carrying `replacedClass` (when not empty)
    // are replaced by widgets and add no text. Details elements whose key (HtmlDetails::keyOf)
    // is in `toggledDetails` show opposite to how the page writes them, as the student left
    // them. Input is bounded as the renderer bounds it.
    static QStringList segments(const QString& html, const QString& replacedClass = {},
                                const QSet<unsigned>& toggledDetails = {});

    // Blanks of any kind (line and paragraph breaks, no-break spaces, the stand-in of a
    // picture) collapsed to one blank, trimmed.
    static QString normalized(const QString& text);
    // Lower case, one character for one, so that offsets stay put.
    static QString folded(const QString& text);
    // Whether `c` counts as a blank between words.
    static bool isBlank(QChar c);

    // A typed query in the form the text is searched in: folded, each run of blanks one blank
    // (not trimmed: a trailing blank must meet a blank in the text).
    static QString queryForm(const QString& query);

    // Every offset at which `query` starts in `text`, overlapping occurrences included; none for
    // an empty query. Both are expected folded.
    static QList<int> occurrences(const QString& text, const QString& query);
};

} // namespace velora
