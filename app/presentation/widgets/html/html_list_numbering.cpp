/*
 * Reads the numbering attributes of ordered lists and writes item markers. A caller gets the step
 * and first number of a list from step and firstNumber; the latter needs the number of shown items
 * from itemCount, because a reversed list starts there. valueOf overrides an item's number.
 * isAuthored tells whether any of this departs from 1, 2, 3. marker writes a number in a list
 * style, falling back to decimal.
 */
#include "presentation/widgets/html/html_list_numbering.h"

#include "presentation/widgets/html/html_gumbo_nodes.h"

#include <gumbo.h>

namespace velora {

namespace {

std::optional<int> integerAttribute(const GumboNode* element, const char* name) {
    const GumboAttribute* found = gumbo_get_attribute(&element->v.element.attributes, name);
    if (!found) {
        return std::nullopt;
    }
    bool ok = false;
    // Surrounding whitespace is allowed, but trailing text such as "3a" makes the value invalid.
    const qlonglong value = QString::fromUtf8(found->value).trimmed().toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    // Values are clamped to ±1000000, so a huge start like 99999999999 becomes 1000000 and later
    // arithmetic on it stays within int.
    return static_cast<int>(std::clamp<qlonglong>(value, -1000000, 1000000));
}

QString letters(int number, char first) {
    QString text;
    // Works as bijective base 26: 1 is a, 26 is z, 27 is aa and 28 is ab. Zero or negative numbers
    // give an empty string.
    for (int rest = number; rest > 0; rest = (rest - 1) / 26) {
        text.prepend(QLatin1Char(static_cast<char>(first + (rest - 1) % 26)));
    }
    return text;
}

QString roman(int number) {
    // Subtractive pairs are listed with the plain digits, largest first, so 1994 becomes m, cm,
    // xc, iv, giving "mcmxciv".
    static const std::pair<int, const char*> parts[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString text;
    for (const auto& [value, digits] : parts) {
        for (; number >= value; number -= value) {
            text += QLatin1String(digits);
        }
    }
    return text;
}

} // namespace

int HtmlListNumbering::firstNumber(const GumboInternalNode* list, int itemCount) {
    if (const auto start = integerAttribute(list, "start")) {
        return *start;
    }
    // A reversed list without start begins at its item count, so three items are numbered 3, 2, 1.
    return step(list) < 0 ? itemCount : 1;
}

int HtmlListNumbering::step(const GumboInternalNode* list) {
    return gumbo_get_attribute(&list->v.element.attributes, "reversed") ? -1 : 1;
}

bool HtmlListNumbering::isAuthored(const GumboInternalNode* list) {
    // An explicit start="1" counts as unauthored, since it gives the default numbers.
    if (step(list) < 0 || integerAttribute(list, "start").value_or(1) != 1) {
        return true;
    }
    for (unsigned i = 0; i < childrenOf(list).length; ++i) {
        const GumboNode* child = childAt(list, i);
        // Only direct li children are examined, and only a value that parses counts.
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_LI &&
            valueOf(child)) {
            return true;
        }
    }
    return false;
}

int HtmlListNumbering::itemCount(const GumboInternalNode* list,
                                 const std::function<bool(const GumboInternalNode*)>& shows) {
    int count = 0;
    for (unsigned i = 0; i < childrenOf(list).length; ++i) {
        const GumboNode* child = childAt(list, i);
        // Items inside nested lists are not counted, nor are items that `shows` rejects.
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_LI &&
            shows(child)) {
            ++count;
        }
    }
    return count;
}

std::optional<int> HtmlListNumbering::valueOf(const GumboInternalNode* item) {
    return integerAttribute(item, "value");
}

bool HtmlListNumbering::isNumbered(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        return true;
    default:
        return false;
    }
}

QString HtmlListNumbering::marker(int number, QTextListFormat::Style style) {
    QString text;
    // Numbers of zero or below, Roman numbers of 4000 or more, and the decimal style all leave the
    // text empty. Those cases are written as decimals, so marker(0, ListLowerAlpha) is "0.".
    if (number > 0) {
        switch (style) {
        case QTextListFormat::ListLowerAlpha:
            text = letters(number, 'a');
            break;
        case QTextListFormat::ListUpperAlpha:
            text = letters(number, 'A');
            break;
        case QTextListFormat::ListLowerRoman:
            text = number < 4000 ? roman(number) : QString();
            break;
        case QTextListFormat::ListUpperRoman:
            text = number < 4000 ? roman(number).toUpper() : QString();
            break;
        default:
            break;
        }
    }
    if (text.isEmpty()) {
        text = QString::number(number);
    }
    return text + QLatin1Char('.');
}

} // namespace velora
