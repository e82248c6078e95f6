/*
 * Prepares book page HTML for the renderer. _sanitizeHtml strips ` th="..."` attributes from tags,
 * but only after a quick scan over '=' signs shows one may be there. pageElementStyles is the
 * per-element style function: it starts from justified text in the app font and copies a few of
 * the element's inline declarations. It then forces list indents and the table, cell and mark
 * looks, using setReplacing wherever a shorthand must win over side properties.
 */
#include "features/book/book_content/widgets/book_page_markup.h"

#include "presentation/themes/app_fonts.h"
#include "presentation/widgets/html/html_element.h"

#include <QRegularExpression>

namespace velora {

namespace {

// Any run from '<' to the next '>' counts as a tag; a '<' with no later '>' stays part of the
// text.
const QRegularExpression& tagPattern() {
    static const QRegularExpression pattern(QStringLiteral("<[^>]+>"));
    return pattern;
}

// Applies `change` to the text between tags (or to the tags) and joins everything again.
template <typename Change> QString mapParts(const QString& html, bool tags, Change change) {
    QString result;
    result.reserve(html.size());
    // at is where the unmatched text starts. For "a<b>c" with tags true, "a" is kept, "<b>" goes
    // through change, and the trailing "c" is kept after the loop.
    qsizetype at = 0;
    auto matches = tagPattern().globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString between = html.mid(at, match.capturedStart() - at);
        result += tags ? between : change(between);
        result += tags ? change(match.captured()) : match.captured();
        at = match.capturedEnd();
    }
    const QString rest = html.mid(at);
    result += tags ? rest : change(rest);
    return result;
}

bool isSideOf(const QString& property, const QString& shorthand) {
    if (!property.startsWith(shorthand)) {
        return false;
    }
    // For shorthand "margin", "margin-top" is a side, while "margin" itself (empty rest) and
    // "margin-block" are not.
    const QStringView side = QStringView(property).mid(shorthand.size());
    return side == u"-top" || side == u"-right" || side == u"-bottom" || side == u"-left";
}

// Replaces the properties of `shorthand` and its sides with one declaration.
void setReplacing(HtmlStyleMap& styles, const QString& shorthand, const QString& value) {
    // Looked for among the few declarations there are, not by name: no side name is made.
    styles.removeIf([&shorthand](const auto& entry) { return isSideOf(entry.key(), shorthand); });
    styles.insert(shorthand, value);
}

// Whether `html` has `th="` in any case. Looked for through its '=' signs, which are rare in a
// page, not by a case-insensitive search of the whole page, which is slow.
bool mayHaveStrayAttribute(const QString& html) {
    // Starting at index 2 keeps at - 2 in range, and the loop stops before a '=' in the last
    // place, whose next character would be out of range.
    for (qsizetype at = html.indexOf(QLatin1Char('='), 2); at >= 0 && at + 1 < html.size();
         at = html.indexOf(QLatin1Char('='), at + 1)) {
        // A name that only ends in th, like width="...", passes too. That costs only the tag walk,
        // since the pattern in _sanitizeHtml decides what is removed.
        if (html.at(at + 1) == QLatin1Char('"') && html.at(at - 1).toLower() == QLatin1Char('h') &&
            html.at(at - 2).toLower() == QLatin1Char('t')) {
            return true;
        }
    }
    return false;
}

} // namespace

QString BookPageMarkup::_sanitizeHtml(const QString& html) {
    static const QRegularExpression strayAttribute(QStringLiteral("\\sth=\"[^\"]*\""),
                                                   QRegularExpression::CaseInsensitiveOption);
    // Most pages have none: the tag walk below is then left out.
    if (!mayHaveStrayAttribute(html)) {
        return html;
    }
    // Only tags change; text between them is copied as is. The leading whitespace goes with the
    // attribute, so <td th="x" class="y"> becomes <td class="y">.
    return mapParts(html, true, [](QString tag) { return tag.remove(strayAttribute); });
}

HtmlStyleMap BookPageMarkup::pageElementStyles(const HtmlElement& element) {
    HtmlStyleMap styles{{QStringLiteral("text-align"), QStringLiteral("justify")},
                        {QStringLiteral("font-family"), AppFonts::family()}};
    if (const auto style = element.attribute(QStringLiteral("style"))) {
        for (const QString& part : style->split(QLatin1Char(';'))) {
            if (part.trimmed().isEmpty()) {
                continue;
            }
            // A declaration whose value holds another ':', as in a URL, splits into more than two
            // halves and is dropped.
            const QStringList halves = part.split(QLatin1Char(':'));
            if (halves.size() != 2) {
                continue;
            }
            const QString property = halves[0].trimmed();
            // Only list-style-type and properties naming margin or padding anywhere, such as
            // margin-left or padding, are taken over. Colours, fonts and sizes from the page never
            // reach the map.
            if (property == QLatin1String("list-style-type") ||
                property.contains(QLatin1String("margin")) ||
                property.contains(QLatin1String("padding"))) {
                styles.insert(property, halves[1].trimmed());
            }
        }
    }
    const QString tag = element.tagName();
    // The 30px indent is added only when neither the exact key padding-left nor margin-left was
    // set; a padding or margin shorthand does not block it.
    if ((tag == QLatin1String("ol") || tag == QLatin1String("ul")) &&
        !styles.contains(QStringLiteral("padding-left")) &&
        !styles.contains(QStringLiteral("margin-left"))) {
        styles.insert(QStringLiteral("padding-left"), QStringLiteral("30px"));
    }
    const QString cellBorder = QStringLiteral("1px solid #4361AD");
    if (tag == QLatin1String("mark")) {
        styles.insert(QStringLiteral("background-color"), QStringLiteral("yellow"));
        styles.insert(QStringLiteral("color"), QStringLiteral("black"));
    } else if (tag == QLatin1String("table")) {
        styles.insert(QStringLiteral("border-collapse"), QStringLiteral("collapse"));
        styles.insert(QStringLiteral("width"), QStringLiteral("100%"));
        setReplacing(styles, QStringLiteral("margin"), QStringLiteral("10px 0"));
    } else if (tag == QLatin1String("th")) {
        styles.insert(QStringLiteral("border"), cellBorder);
        setReplacing(styles, QStringLiteral("padding"), QStringLiteral("8px"));
        styles.insert(QStringLiteral("background-color"), QStringLiteral("#E8EBF8"));
        styles.insert(QStringLiteral("font-weight"), QStringLiteral("600"));
        styles.insert(QStringLiteral("text-align"), QStringLiteral("center"));
    } else if (tag == QLatin1String("td")) {
        styles.insert(QStringLiteral("border"), cellBorder);
        setReplacing(styles, QStringLiteral("padding"), QStringLiteral("8px"));
        styles.insert(QStringLiteral("text-align"), QStringLiteral("left"));
    } else if (tag == QLatin1String("p")) {
        const QString parent = element.parentTagName();
        if (parent == QLatin1String("td") || parent == QLatin1String("th")) {
            // Paragraphs in a cell lose their margins, so the cell's 8px padding is the only space
            // around their text.
            setReplacing(styles, QStringLiteral("margin"), QStringLiteral("0"));
        }
    }
    return styles;
}

} // namespace velora
