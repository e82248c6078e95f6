/*
 * Answers two tag-name questions from fixed sets: whether an element is left out of the page
 * entirely and whether it forms its own block. Each set is built once, on the first call of its
 * function, and reused afterwards. The match is exact and case-sensitive, so a tag name reaches
 * these checks already in lower case or it matches nothing.
 */
#include "presentation/widgets/html/html_element_kinds.h"

#include <QSet>

namespace velora {

bool HtmlElementKinds::isSkipped(const QString& tag) {
    // Form fields, media, frames and column definitions share this set. A tag in it is skipped
    // together with everything inside it.
    static const QSet<QString> tags = {
        QStringLiteral("script"),   QStringLiteral("style"),  QStringLiteral("template"),
        QStringLiteral("head"),     QStringLiteral("title"),  QStringLiteral("meta"),
        QStringLiteral("link"),     QStringLiteral("iframe"), QStringLiteral("object"),
        QStringLiteral("embed"),    QStringLiteral("video"),  QStringLiteral("audio"),
        QStringLiteral("source"),   QStringLiteral("track"),  QStringLiteral("canvas"),
        QStringLiteral("noscript"), QStringLiteral("input"),  QStringLiteral("textarea"),
        QStringLiteral("frameset"), QStringLiteral("frame"),  QStringLiteral("noframes"),
        QStringLiteral("map"),      QStringLiteral("param"),  QStringLiteral("colgroup"),
        QStringLiteral("col")};
    return tags.contains(tag);
}

bool HtmlElementKinds::isBlock(const QString& tag) {
    // Table parts and list items are included, so each row, cell and item also starts and ends a
    // block. Every tag not in the set counts as inline.
    static const QSet<QString> tags = {
        QStringLiteral("html"),    QStringLiteral("body"),     QStringLiteral("address"),
        QStringLiteral("article"), QStringLiteral("aside"),    QStringLiteral("blockquote"),
        QStringLiteral("center"),  QStringLiteral("dd"),       QStringLiteral("details"),
        QStringLiteral("dialog"),  QStringLiteral("div"),      QStringLiteral("dl"),
        QStringLiteral("dt"),      QStringLiteral("fieldset"), QStringLiteral("figcaption"),
        QStringLiteral("figure"),  QStringLiteral("footer"),   QStringLiteral("form"),
        QStringLiteral("header"),  QStringLiteral("hgroup"),   QStringLiteral("legend"),
        QStringLiteral("main"),    QStringLiteral("nav"),      QStringLiteral("p"),
        QStringLiteral("pre"),     QStringLiteral("section"),  QStringLiteral("summary"),
        QStringLiteral("caption"), QStringLiteral("h1"),       QStringLiteral("h2"),
        QStringLiteral("h3"),      QStringLiteral("h4"),       QStringLiteral("h5"),
        QStringLiteral("h6"),      QStringLiteral("li"),       QStringLiteral("ul"),
        QStringLiteral("ol"),      QStringLiteral("table"),    QStringLiteral("thead"),
        QStringLiteral("tbody"),   QStringLiteral("tfoot"),    QStringLiteral("tr"),
        QStringLiteral("td"),      QStringLiteral("th"),       QStringLiteral("hr")};
    return tags.contains(tag);
}

} // namespace velora
