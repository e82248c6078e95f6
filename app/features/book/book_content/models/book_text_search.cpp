/*
 * Two static helpers. stripHtml turns a page's HTML into a single line of plain text with a chain
 * of regular expressions, and occurrences collects each offset of a query in such text by repeated
 * indexOf.
 */
#include "features/book/book_content/models/book_text_search.h"

#include <QRegularExpression>

namespace velora {

QString BookTextSearch::stripHtml(const QString& html) {
    // The backreference requires the closing tag to name the same element, and the lazy .*? stops
    // at the first one. This pass runs before the tag pass, so script and style bodies never reach
    // the text.
    static const QRegularExpression scriptsAndStyles(
        QStringLiteral("<(script|style)[^>]*>.*?</\\1>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression entity(QStringLiteral("&[^;\\s]+;"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression control(QStringLiteral("[\\x{0000}-\\x{001F}\\x{007F}]"));
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const QString blank = QStringLiteral(" ");

    QString text = html;
    text.remove(scriptsAndStyles);
    // Tags become blanks before white space collapses; for example, "<p>Satu</p><p>Dua</p>" ends
    // as "Satu Dua" after collapsing and trimming.
    text.replace(tag, blank);
    text.replace(entity, blank);
    text.replace(control, blank);
    text.replace(whiteSpace, blank);
    return text.trimmed();
}

QList<int> BookTextSearch::occurrences(const QString& text, const QString& query) {
    QList<int> offsets;
    if (query.isEmpty()) {
        return offsets;
    }
    // Each search starts one character after the previous hit, so overlapping hits count.
    for (qsizetype at = text.indexOf(query); at >= 0; at = text.indexOf(query, at + 1)) {
        // Matching is case-sensitive. For "aaa" and query "aa", the offsets are 0 and 1.
        offsets.append(static_cast<int>(at));
    }
    return offsets;
}

} // namespace velora
