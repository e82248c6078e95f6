/*
 * Builds the declarations an element gets from its tag name and presentational attributes. A table
 * built once maps tag names to fixed defaults. declarations() copies that entry, then layers on
 * rules for links, nested lists, list type, align, bgcolor and table border. Each insert replaces
 * any value set before it for the same property.
 */
#include "presentation/widgets/html/html_tag_defaults.h"

#include "presentation/widgets/html/html_element.h"

#include <QHash>

namespace velora {

namespace {

// Built once by a lambda that initialises the static on first use; every later call returns the
// same table.
const QHash<QString, HtmlStyleMap>& tagTable() {
    static const QHash<QString, HtmlStyleMap> table = [] {
        const QString bold = QStringLiteral("bold");
        QHash<QString, HtmlStyleMap> t;
        // Headings share a bold weight and differ only in font size and vertical margin, both
        // given in em.
        const auto heading = [&](const char* size, const char* margin) {
            return HtmlStyleMap{{QStringLiteral("font-size"), QLatin1String(size)},
                                {QStringLiteral("font-weight"), bold},
                                {QStringLiteral("margin"), QLatin1String(margin)}};
        };
        t[QStringLiteral("h1")] = heading("2em", "0.67em 0");
        t[QStringLiteral("h2")] = heading("1.5em", "0.83em 0");
        t[QStringLiteral("h3")] = heading("1.17em", "1em 0");
        t[QStringLiteral("h4")] = heading("1em", "1.33em 0");
        t[QStringLiteral("h5")] = heading("0.83em", "1.67em 0");
        t[QStringLiteral("h6")] = heading("0.67em", "2.33em 0");
        t[QStringLiteral("p")] = {{QStringLiteral("margin"), QStringLiteral("1em 0")}};
        t[QStringLiteral("ul")] = {{QStringLiteral("margin"), QStringLiteral("1em 0")},
                                   {QStringLiteral("padding-left"), QStringLiteral("40px")},
                                   {QStringLiteral("list-style-type"), QStringLiteral("disc")}};
        t[QStringLiteral("ol")] = {{QStringLiteral("margin"), QStringLiteral("1em 0")},
                                   {QStringLiteral("padding-left"), QStringLiteral("40px")},
                                   {QStringLiteral("list-style-type"), QStringLiteral("decimal")}};
        t[QStringLiteral("blockquote")] = {{QStringLiteral("margin"), QStringLiteral("1em 40px")}};
        t[QStringLiteral("figure")] = {{QStringLiteral("margin"), QStringLiteral("1em 40px")}};
        t[QStringLiteral("pre")] = {{QStringLiteral("margin"), QStringLiteral("1em 0")},
                                    {QStringLiteral("white-space"), QStringLiteral("pre")},
                                    {QStringLiteral("font-family"), QStringLiteral("monospace")}};
        t[QStringLiteral("hr")] = {{QStringLiteral("margin"), QStringLiteral("0.5em 0")}};
        t[QStringLiteral("center")] = {{QStringLiteral("text-align"), QStringLiteral("center")}};
        t[QStringLiteral("th")] = {{QStringLiteral("font-weight"), bold},
                                   {QStringLiteral("text-align"), QStringLiteral("center")},
                                   {QStringLiteral("padding"), QStringLiteral("1px")}};
        t[QStringLiteral("td")] = {{QStringLiteral("padding"), QStringLiteral("1px")}};
        for (const char* name : {"b", "strong"}) {
            t[QLatin1String(name)] = {{QStringLiteral("font-weight"), bold}};
        }
        for (const char* name : {"i", "em", "cite", "var", "dfn"}) {
            t[QLatin1String(name)] = {{QStringLiteral("font-style"), QStringLiteral("italic")}};
        }
        for (const char* name : {"u", "ins"}) {
            t[QLatin1String(name)] = {
                {QStringLiteral("text-decoration"), QStringLiteral("underline")}};
        }
        for (const char* name : {"s", "strike", "del"}) {
            t[QLatin1String(name)] = {
                {QStringLiteral("text-decoration"), QStringLiteral("line-through")}};
        }
        for (const char* name : {"code", "kbd", "samp", "tt"}) {
            t[QLatin1String(name)] = {{QStringLiteral("font-family"), QStringLiteral("monospace")}};
        }
        t[QStringLiteral("mark")] = {{QStringLiteral("background-color"), QStringLiteral("yellow")},
                                     {QStringLiteral("color"), QStringLiteral("black")}};
        t[QStringLiteral("small")] = {{QStringLiteral("font-size"), QStringLiteral("smaller")}};
        t[QStringLiteral("big")] = {{QStringLiteral("font-size"), QStringLiteral("larger")}};
        t[QStringLiteral("sub")] = {{QStringLiteral("vertical-align"), QStringLiteral("sub")},
                                    {QStringLiteral("font-size"), QStringLiteral("smaller")}};
        t[QStringLiteral("sup")] = {{QStringLiteral("vertical-align"), QStringLiteral("super")},
                                    {QStringLiteral("font-size"), QStringLiteral("smaller")}};
        return t;
    }();
    return table;
}

// A list's type attribute: "1", "a", "A", "i" and "I" (case counts), or a bullet's name.
std::optional<QString> listStyleOfType(const std::optional<QString>& type) {
    // The numbering letters are case-sensitive keys, "a" meaning lower-alpha and "A" upper-alpha;
    // the bullet names are stored lowercase.
    static const QHash<QString, QString> styles = {
        {QStringLiteral("1"), QStringLiteral("decimal")},
        {QStringLiteral("a"), QStringLiteral("lower-alpha")},
        {QStringLiteral("A"), QStringLiteral("upper-alpha")},
        {QStringLiteral("i"), QStringLiteral("lower-roman")},
        {QStringLiteral("I"), QStringLiteral("upper-roman")},
        {QStringLiteral("disc"), QStringLiteral("disc")},
        {QStringLiteral("circle"), QStringLiteral("circle")},
        {QStringLiteral("square"), QStringLiteral("square")}};
    if (!type) {
        return std::nullopt;
    }
    const QString written = type->trimmed();
    // A single character is looked up as written so its case survives, while longer values are
    // lowercased first, so " DISC " finds "disc". An unknown value or no attribute gives nullopt,
    // and the list keeps its default style.
    const auto found = styles.constFind(written.size() == 1 ? written : written.toLower());
    return found == styles.cend() ? std::nullopt : std::optional<QString>(*found);
}

} // namespace

// Unknown tags start from an empty map, since QHash::value returns a default-constructed map for a
// missing key.
HtmlStyleMap HtmlTagDefaults::declarations(const HtmlElement& element, const QColor& linkColor) {
    const QString tag = element.tagName();
    HtmlStyleMap result = tagTable().value(tag);
    // Only an a with an href is coloured as a link, with linkColor written as "#rrggbb" through
    // QColor::name().
    if (tag == QLatin1String("a") && element.attribute(QStringLiteral("href"))) {
        result.insert(QStringLiteral("color"), linkColor.name());
        result.insert(QStringLiteral("text-decoration"), QStringLiteral("underline"));
    }
    // A list directly inside li, ul or ol loses the table's "1em 0" margin, and a nested ul turns
    // its disc bullets to circles; a nested ol keeps decimal.
    if ((tag == QLatin1String("ul") || tag == QLatin1String("ol"))) {
        const QString parent = element.parentTagName();
        if (parent == QLatin1String("li") || parent == QLatin1String("ul") ||
            parent == QLatin1String("ol")) {
            result.insert(QStringLiteral("margin"), QStringLiteral("0"));
            if (tag == QLatin1String("ul")) {
                result.insert(QStringLiteral("list-style-type"), QStringLiteral("circle"));
            }
        }
    }
    // This runs after the nesting rule, so a type attribute overrides it: a nested <ul
    // type="square"> gets square bullets, not circle.
    if (tag == QLatin1String("ol") || tag == QLatin1String("ul")) {
        if (const auto type = listStyleOfType(element.attribute(QStringLiteral("type")))) {
            result.insert(QStringLiteral("list-style-type"), *type);
        }
    }
    // Applies to every tag and comes after the table, so <th align="left"> ends up left-aligned
    // despite th's "center". The value is only trimmed and lowercased, not checked.
    if (const auto align = element.attribute(QStringLiteral("align"))) {
        result.insert(QStringLiteral("text-align"), align->trimmed().toLower());
    }
    // The colour is copied as written, without trimming or checking.
    if (const auto colour = element.attribute(QStringLiteral("bgcolor"))) {
        result.insert(QStringLiteral("background-color"), *colour);
    }
    // A number is clamped to 0..20 pixels, and anything else, an empty value included, gives 1px:
    // border="3" becomes "3px" and border="100" becomes "20px". Border attributes on other tags
    // are ignored.
    if (tag == QLatin1String("table")) {
        if (const auto border = element.attribute(QStringLiteral("border"))) {
            bool ok = false;
            const int width = border->trimmed().toInt(&ok);
            result.insert(QStringLiteral("border-width"),
                          QStringLiteral("%1px").arg(ok ? std::clamp(width, 0, 20) : 1));
        }
    }
    return result;
}

} // namespace velora
