/*
 * Turns CSS declarations into the resolved style of one element, then into Qt text formats.
 * expandShorthands first rewrites the margin, padding, border and background shorthands into
 * longhands. child copies the inheritable fields from the parent style and lets each recognised
 * declaration override them. It resolves the element's own box (margins, padding, border, sizes)
 * from scratch, with em lengths measured against the element's newly resolved font size. root
 * seeds the chain from the base style, and charFormat and applyTo turn a resolved style into
 * character and block formats. Unrecognised or out-of-range values are ignored, and the inherited
 * value stands.
 */
#include "presentation/widgets/html/html_computed_style.h"

#include "presentation/widgets/html/css_values.h"

#include <QStringList>

namespace velora {

namespace {

// Paired index by index with the values from CssValues::sides: side 0 becomes the "-top" longhand
// and side 3 the "-left" one, the same order as the Side enum.
const char* const kSideNames[] = {"top", "right", "bottom", "left"};

// Resolves a font-weight against the parent's weight; nullopt means the value was not understood,
// and the caller keeps the inherited weight. Every keyword except lighter ignores the parent, so
// bolder always gives Bold.
std::optional<QFont::Weight> weightOf(const QString& value, QFont::Weight inherited) {
    if (value == QLatin1String("bold") || value == QLatin1String("bolder")) {
        return QFont::Bold;
    }
    if (value == QLatin1String("normal")) {
        return QFont::Normal;
    }
    if (value == QLatin1String("lighter")) {
        // lighter steps down one level only: a parent of Bold (700) or heavier gives Normal, and
        // any lighter parent gives Light.
        return inherited >= QFont::Bold ? QFont::Normal : QFont::Light;
    }
    bool ok = false;
    const int number = value.toInt(&ok);
    // Non-numbers such as "600px" fail toInt. Numbers outside 1 to 1000 are rejected, and accepted
    // ones are clamped to 100..900, so 950 becomes 900, 50 becomes 100, and 550 stays 550 as a
    // weight between the named ones.
    if (!ok || number < 1 || number > 1000) {
        return std::nullopt;
    }
    return static_cast<QFont::Weight>(std::clamp(number, 100, 900));
}

// Folds the logical start and end onto left and right; any other value returns nullopt and leaves
// the inherited alignment.
std::optional<Qt::Alignment> alignmentOf(const QString& value) {
    if (value == QLatin1String("justify")) {
        return Qt::AlignJustify;
    }
    if (value == QLatin1String("center")) {
        return Qt::AlignHCenter;
    }
    if (value == QLatin1String("right") || value == QLatin1String("end")) {
        return Qt::AlignRight;
    }
    if (value == QLatin1String("left") || value == QLatin1String("start")) {
        return Qt::AlignLeft;
    }
    return std::nullopt;
}

// The first family of a list that names a real font; generic names keep the inherited one.
std::optional<QString> familyOf(const QString& value) {
    // Matched after lower-casing, so "Serif" counts as generic too. inherit and initial are listed
    // so that neither is ever returned as a family name.
    static const QStringList generic = {QStringLiteral("serif"),     QStringLiteral("sans-serif"),
                                        QStringLiteral("monospace"), QStringLiteral("cursive"),
                                        QStringLiteral("fantasy"),   QStringLiteral("system-ui"),
                                        QStringLiteral("inherit"),   QStringLiteral("initial")};
    for (QString family : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        family = family.trimmed();
        // Quotes are removed wherever they stand, so "\"Noto Sans\", serif" gives Noto Sans.
        family.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
        if (family.isEmpty()) {
            continue;
        }
        // monospace is the one generic name returned; charFormat later swaps it for a monospaced
        // font. "Serif, Monospace" skips serif and returns it.
        if (family.compare(QLatin1String("monospace"), Qt::CaseInsensitive) == 0) {
            return QStringLiteral("monospace");
        }
        if (!generic.contains(family.toLower())) {
            return family;
        }
    }
    return std::nullopt;
}

// nullopt keeps the parent's size; the caller passes the parent and root sizes as the bases.
std::optional<qreal> fontSizeOf(const QString& value, qreal parent, qreal rootSize) {
    // Keywords give fixed pixel sizes whatever the parent's size is.
    static const QHash<QString, qreal> keywords = {
        {QStringLiteral("xx-small"), 9}, {QStringLiteral("x-small"), 10},
        {QStringLiteral("small"), 13},   {QStringLiteral("medium"), 16},
        {QStringLiteral("large"), 18},   {QStringLiteral("x-large"), 24},
        {QStringLiteral("xx-large"), 32}};
    if (keywords.contains(value)) {
        return keywords.value(value);
    }
    // With a 16px parent, smaller gives 13.28 and larger gives 19.2. Unlike lengths, these two
    // results are neither capped nor floored, so repeated nesting keeps shrinking or growing.
    if (value == QLatin1String("smaller")) {
        return parent * 0.83;
    }
    if (value == QLatin1String("larger")) {
        return parent * 1.2;
    }
    // The parent size serves both as the em size and as the last argument. Results below 1px are
    // rejected, so "0" keeps the parent's size, and larger ones are capped, so "500px" gives 200.
    const auto size = CssValues::length(value, parent, rootSize, parent);
    if (!size || *size < 1) {
        return std::nullopt;
    }
    return std::min<qreal>(*size, 200);
}

} // namespace

// A missing or non-positive base size falls back to 14. The root size set here is copied unchanged
// to every descendant and passed to CssValues::length as its root size.
HtmlComputedStyle HtmlComputedStyle::root(const HtmlBaseStyle& base) {
    HtmlComputedStyle style;
    style.fontFamily = base.fontFamily;
    style.fontSize = base.fontSize > 0 ? base.fontSize : 14;
    style.rootFontSize = style.fontSize;
    style.color = base.color;
    style.lineHeightFactor = base.lineHeight;
    return style;
}

// Longhands and unknown names pass through unchanged. Each shorthand is replaced by its longhands,
// and a shorthand whose value cannot be parsed is dropped with nothing in its place.
HtmlStyleMap HtmlComputedStyle::expandShorthands(const HtmlStyleMap& declarations) {
    HtmlStyleMap expanded;
    for (auto it = declarations.cbegin(); it != declarations.cend(); ++it) {
        const QString& name = it.key();
        if (name == QLatin1String("margin") || name == QLatin1String("padding")) {
            // When CssValues::sides cannot parse the value, margin or padding adds no entries at
            // all.
            if (const auto sides = CssValues::sides(it.value())) {
                for (int side = 0; side < 4; ++side) {
                    expanded.insert(name + QLatin1Char('-') + QLatin1String(kSideNames[side]),
                                    (*sides)[side]);
                }
            }
        } else if (name == QLatin1String("border")) {
            // "1px solid #4361AD": a length is the width, a colour the colour.
            for (const QString& part : it.value().simplified().split(QLatin1Char(' '))) {
                // Each token is classified on its own. In "1px solid #4361AD", 1px sets the width,
                // solid is skipped because a width is already set, and the colour sets
                // border-color. A "none" or "0" token forces a zero width.
                if (part == QLatin1String("none") || part == QLatin1String("0")) {
                    expanded.insert(QStringLiteral("border-width"), QStringLiteral("0"));
                } else if (CssValues::length(part, 16, 16)) {
                    expanded.insert(QStringLiteral("border-width"), part);
                } else if (CssValues::color(part)) {
                    expanded.insert(QStringLiteral("border-color"), part);
                } else if (!expanded.contains(QStringLiteral("border-width"))) {
                    // A token that is neither a length nor a colour, such as the style keyword in
                    // "border: solid", gives the medium width (3px in child) unless an earlier
                    // token set one. A later length token still overwrites it.
                    expanded.insert(QStringLiteral("border-width"), QStringLiteral("medium"));
                }
            }
        } else if (name == QLatin1String("background")) {
            // Only a background that is a single colour is kept; a value with an image or several
            // parts is dropped.
            if (CssValues::color(it.value())) {
                expanded.insert(QStringLiteral("background-color"), it.value());
            }
        } else {
            expanded.insert(name, it.value());
        }
    }
    return expanded;
}

// Box fields are not copied: margins, padding, border, block background and sizes start from their
// defaults and come only from this element's own declarations.
HtmlComputedStyle HtmlComputedStyle::child(const HtmlStyleMap& declarations, bool isInline) const {
    HtmlComputedStyle style;
    // Inherited properties.
    style.fontFamily = fontFamily;
    style.fontSize = fontSize;
    style.weight = weight;
    style.italic = italic;
    style.underline = underline;
    style.strikeOut = strikeOut;
    style.color = color;
    style.textBackground = textBackground;
    style.alignment = alignment;
    style.lineHeightFactor = lineHeightFactor;
    style.lineHeightPixels = lineHeightPixels;
    style.listStyleType = listStyleType;
    style.preformatted = preformatted;
    style.verticalAlignment = verticalAlignment;
    style.rootFontSize = rootFontSize;
    style.anchorHref = anchorHref;
    style.visible = visible;

    // Names as ready strings: a map lookup by a Latin-1 name would copy it first.
    auto value = [&declarations](const QString& name) {
        // Trimmed and lower-cased before matching. An absent declaration reads as an empty string,
        // which no branch below accepts, so the inherited value stays.
        return declarations.value(name).trimmed().toLower();
    };
    // Resolved first so that em below holds this element's own size: with font-size 20px, "margin:
    // 1em" gives a 20px margin.
    if (const auto size = fontSizeOf(value(QStringLiteral("font-size")), fontSize, rootFontSize)) {
        style.fontSize = *size;
    }
    const qreal em = style.fontSize;
    // Read from declarations directly rather than through value(), so the family name keeps its
    // letter case.
    if (const auto family = familyOf(declarations.value(QStringLiteral("font-family")))) {
        style.fontFamily = *family;
    }
    if (const auto weightValue = weightOf(value(QStringLiteral("font-weight")), weight)) {
        style.weight = *weightValue;
    }
    const QString fontStyle = value(QStringLiteral("font-style"));
    if (fontStyle == QLatin1String("italic") || fontStyle == QLatin1String("oblique")) {
        style.italic = true;
    } else if (fontStyle == QLatin1String("normal")) {
        style.italic = false;
    }
    // text-decoration wins when both it and text-decoration-line are set. Matching is by
    // substring, so "underline line-through" sets both lines, and "none" clears the inherited
    // lines before the others in the same value are added.
    const QString decoration = value(QStringLiteral("text-decoration")).isEmpty()
                                   ? value(QStringLiteral("text-decoration-line"))
                                   : value(QStringLiteral("text-decoration"));
    if (decoration.contains(QLatin1String("none"))) {
        style.underline = false;
        style.strikeOut = false;
    }
    if (decoration.contains(QLatin1String("underline"))) {
        style.underline = true;
    }
    if (decoration.contains(QLatin1String("line-through"))) {
        style.strikeOut = true;
    }
    if (const auto colour = CssValues::color(value(QStringLiteral("color")))) {
        style.color = *colour;
    }
    if (const auto align = alignmentOf(value(QStringLiteral("text-align")))) {
        style.alignment = *align;
    }
    // normal clears both forms. A bare number becomes a factor, a percentage becomes a factor, and
    // any other length becomes a fixed pixel height. Each form zeroes the other, so applyTo sees
    // at most one of them, and a value that fits no branch keeps the inherited line height.
    const QString lineHeight = value(QStringLiteral("line-height"));
    if (lineHeight == QLatin1String("normal")) {
        style.lineHeightFactor = 0;
        style.lineHeightPixels = 0;
    } else if (!lineHeight.isEmpty()) {
        bool ok = false;
        const qreal factor = lineHeight.toDouble(&ok);
        // A number above 10, or zero, or a negative one, is not taken as a factor and falls
        // through to the length branches.
        if (ok && factor > 0 && factor <= 10) {
            style.lineHeightFactor = factor;
            style.lineHeightPixels = 0;
        } else if (lineHeight.endsWith(QLatin1Char('%'))) {
            if (const auto share = CssValues::length(lineHeight, em, rootFontSize, 100);
                share && *share > 0 && *share <= 1000) {
                // The percentage is resolved against 100 and divided by 100, so a result of 150
                // becomes the factor 1.5.
                style.lineHeightFactor = *share / 100;
                style.lineHeightPixels = 0;
            }
        } else if (const auto pixels = CssValues::length(lineHeight, em, rootFontSize);
                   pixels && *pixels > 0) {
            style.lineHeightPixels = *pixels;
            style.lineHeightFactor = 0;
        }
    }
    // Stored lower-cased as written; the builder's listStyleOf maps it to a Qt list style.
    if (const QString type = value(QStringLiteral("list-style-type")); !type.isEmpty()) {
        style.listStyleType = type;
    }
    // pre-line and other values leave the inherited setting; nowrap only turns collapsing back on.
    const QString whiteSpace = value(QStringLiteral("white-space"));
    if (whiteSpace == QLatin1String("pre") || whiteSpace == QLatin1String("pre-wrap")) {
        style.preformatted = true;
    } else if (whiteSpace == QLatin1String("normal") || whiteSpace == QLatin1String("nowrap")) {
        style.preformatted = false;
    }
    // Only sub, super and baseline are understood; a value such as middle keeps the inherited
    // alignment.
    const QString vertical = value(QStringLiteral("vertical-align"));
    if (vertical == QLatin1String("sub")) {
        style.verticalAlignment = QTextCharFormat::AlignSubScript;
    } else if (vertical == QLatin1String("super")) {
        style.verticalAlignment = QTextCharFormat::AlignSuperScript;
    } else if (vertical == QLatin1String("baseline")) {
        style.verticalAlignment = QTextCharFormat::AlignNormal;
    }

    // The element's own box.
    static const std::array<QString, 4> marginNames = {
        QStringLiteral("margin-top"), QStringLiteral("margin-right"),
        QStringLiteral("margin-bottom"), QStringLiteral("margin-left")};
    static const std::array<QString, 4> paddingNames = {
        QStringLiteral("padding-top"), QStringLiteral("padding-right"),
        QStringLiteral("padding-bottom"), QStringLiteral("padding-left")};
    // These lengths are read untrimmed and keep their letter case, unlike the value() reads. An
    // absent or unparsable side gives 0.
    for (int side = 0; side < 4; ++side) {
        style.margin[side] =
            CssValues::length(declarations.value(marginNames[side]), em, rootFontSize).value_or(0);
        style.padding[side] =
            CssValues::length(declarations.value(paddingNames[side]), em, rootFontSize).value_or(0);
    }
    // An inline element's colour goes to textBackground, which was copied above and so reaches its
    // descendants. A block's colour goes to background, which is not copied to children.
    if (const auto colour = CssValues::color(value(QStringLiteral("background-color")))) {
        if (isInline) {
            style.textBackground = *colour;
        } else {
            style.background = *colour;
        }
    }
    // thin, medium and thick map to 1, 3 and 5 pixels. Any other value resolves as a length capped
    // at 20, and an empty or unparsable value gives 0, which means no border.
    const QString borderWidth = value(QStringLiteral("border-width"));
    if (borderWidth == QLatin1String("thin")) {
        style.borderWidth = 1;
    } else if (borderWidth == QLatin1String("medium")) {
        style.borderWidth = 3;
    } else if (borderWidth == QLatin1String("thick")) {
        style.borderWidth = 5;
    } else {
        style.borderWidth =
            std::min<qreal>(CssValues::length(borderWidth, em, rootFontSize).value_or(0), 20);
    }
    if (const auto colour = CssValues::color(value(QStringLiteral("border-color")))) {
        style.borderColor = *colour;
    } else {
        // Without a border-color, the border takes the element's own resolved text colour,
        // including a color declared on this same element.
        style.borderColor = style.color;
    }
    // Not inherited: only collapse written on this very element turns it on.
    style.borderCollapse = value(QStringLiteral("border-collapse")) == QLatin1String("collapse");
    // A percentage is capped at 100. One declaration sets either widthPercent or widthPixels,
    // never both.
    const QString width = value(QStringLiteral("width"));
    if (width.endsWith(QLatin1Char('%'))) {
        if (const auto share = CssValues::length(width, em, rootFontSize, 100)) {
            style.widthPercent = std::min<qreal>(*share, 100);
        }
    } else if (const auto pixels = CssValues::length(width, em, rootFontSize)) {
        style.widthPixels = pixels;
    }
    if (const auto pixels = CssValues::length(value(QStringLiteral("height")), em, rootFontSize)) {
        style.heightPixels = pixels;
    }
    return style;
}

QTextCharFormat HtmlComputedStyle::charFormat() const {
    QTextCharFormat format;
    QFont font(fontFamily);
    // "monospace" is the marker familyOf returns; it is replaced by the style hint plus a concrete
    // monospaced family.
    if (fontFamily == QLatin1String("monospace")) {
        font.setStyleHint(QFont::Monospace);
        font.setFamily(QStringLiteral("DejaVu Sans Mono"));
    }
    // Rounded and kept at least 1, so 0.4 gives 1 and 13.28 gives 13.
    font.setPixelSize(std::max(1, qRound(fontSize)));
    font.setWeight(weight);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    // FontPropertiesAll writes every font property into the format, including ones equal to the
    // defaults.
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(color);
    if (textBackground) {
        format.setBackground(*textBackground);
    }
    format.setVerticalAlignment(verticalAlignment);
    // An element outside any link has an empty href, so its format carries no anchor.
    if (!anchorHref.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(anchorHref);
    }
    return format;
}

// Pixels take precedence over a factor. With neither set, the format's line height is left alone.
// A factor of 1.5 becomes 150, the percentage that ProportionalHeight expects.
void HtmlComputedStyle::applyTo(QTextBlockFormat& format) const {
    format.setAlignment(alignment);
    if (lineHeightPixels > 0) {
        format.setLineHeight(lineHeightPixels, QTextBlockFormat::FixedHeight);
    } else if (lineHeightFactor > 0) {
        format.setLineHeight(lineHeightFactor * 100, QTextBlockFormat::ProportionalHeight);
    }
}

} // namespace velora
