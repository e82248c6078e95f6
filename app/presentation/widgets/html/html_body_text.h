#pragma once

#include <QString>

namespace velora {

// The text a person reads in an HTML fragment, as the HTML parser builds it.
//
// Where a block ends or starts (a paragraph, division, list item, line break, heading, table
// cell or row, and the like) the text has one blank between the words on either side, so
// "<li>12 bab</li><li>Latihan</li>" reads "12 bab Latihan"; the rest of the white space is kept.
class HtmlBodyText {
public:
    // The text of every text node of the document body, in document order, character
    // references decoded, trimmed; "" for a document without a body.
    static QString of(const QString& html);

    // `text` without the tags of HTML elements written in it as text ("<p>", "</li>",
    // "<br/>"): the markup that arrives with escaped angle brackets, once decoded. Everything
    // else stays as written: angle brackets around anything that is not an HTML element name
    // ("x<y dan y>z") and character references are not touched. Trimmed.
    static QString withoutTags(const QString& text);
};

} // namespace velora
