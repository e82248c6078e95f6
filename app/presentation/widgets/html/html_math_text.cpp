/*
 * Writes a MathML formula as one line of plain text. MathWriter walks the parser's tree
 * recursively. Each element becomes a Piece holding its text and whether that text can stand as an
 * operand without parentheses. Fractions become "a/b". Scripts use Unicode superscript and
 * subscript characters when every character has one, else "^" and "_". Rows join their pieces with
 * a space only between a multi-letter name and a word character. Below kMaxDepth levels the plain
 * text of the subtree is used.
 */
#include "presentation/widgets/html/html_math_text.h"

#include "presentation/widgets/html/html_element.h"
#include "presentation/widgets/html/html_gumbo_nodes.h"
#include "presentation/widgets/html/html_node_text.h"
#include "presentation/widgets/html/html_visible_text.h"

#include <QHash>
#include <algorithm>
#include <gumbo.h>
#include <vector>

namespace velora {

namespace {

// Deeper formulas are written out as their plain text.
constexpr int kMaxDepth = 64;

// A written-out part of a formula; a unit needs no parentheses around it as an operand.
struct Piece {
    // The written text; an empty text means the element shows nothing, and rows drop it.
    QString text;
    // True for a single token, bracketed group or script that reads as one operand. Joined rows
    // and fractions are false, so operand wraps them in parentheses.
    bool unit = false;
};

// Covers digits, signs, parentheses and a few letters only. Anything else forces the "^" form.
const QHash<QChar, QChar>& superscripts() {
    static const QHash<QChar, QChar> map = {
        {u'0', u'⁰'}, {u'1', u'¹'}, {u'2', u'²'}, {u'3', u'³'}, {u'4', u'⁴'}, {u'5', u'⁵'},
        {u'6', u'⁶'}, {u'7', u'⁷'}, {u'8', u'⁸'}, {u'9', u'⁹'}, {u'+', u'⁺'}, {u'-', u'⁻'},
        {u'−', u'⁻'}, {u'=', u'⁼'}, {u'(', u'⁽'}, {u')', u'⁾'}, {u'n', u'ⁿ'}, {u'i', u'ⁱ'}};
    return map;
}

const QHash<QChar, QChar>& subscripts() {
    static const QHash<QChar, QChar> map = {
        {u'0', u'₀'}, {u'1', u'₁'}, {u'2', u'₂'}, {u'3', u'₃'}, {u'4', u'₄'}, {u'5', u'₅'},
        {u'6', u'₆'}, {u'7', u'₇'}, {u'8', u'₈'}, {u'9', u'₉'}, {u'+', u'₊'}, {u'-', u'₋'},
        {u'−', u'₋'}, {u'=', u'₌'}, {u'(', u'₍'}, {u')', u'₎'}, {u'a', u'ₐ'}, {u'e', u'ₑ'},
        {u'o', u'ₒ'}, {u'x', u'ₓ'}, {u'h', u'ₕ'}, {u'k', u'ₖ'}, {u'l', u'ₗ'}, {u'm', u'ₘ'},
        {u'n', u'ₙ'}, {u'p', u'ₚ'}, {u's', u'ₛ'}, {u't', u'ₜ'}, {u'i', u'ᵢ'}, {u'j', u'ⱼ'}};
    return map;
}

// Accents written over a single letter, as combining characters.
const QHash<QString, QChar>& accents() {
    static const QHash<QString, QChar> map = {
        {QStringLiteral("¯"), QChar(0x0304)}, {QStringLiteral("‾"), QChar(0x0305)},
        {QStringLiteral("^"), QChar(0x0302)}, {QStringLiteral("ˆ"), QChar(0x0302)},
        {QStringLiteral("~"), QChar(0x0303)}, {QStringLiteral("˜"), QChar(0x0303)},
        {QStringLiteral("˙"), QChar(0x0307)}, {QStringLiteral("¨"), QChar(0x0308)},
        {QStringLiteral("→"), QChar(0x20D7)}, {QStringLiteral("⃗"), QChar(0x20D7)}};
    return map;
}

// Either every character is translated or nothing is. "n+1" becomes "ⁿ⁺¹", while "a+b" gives
// nothing because "a" has no superscript.
std::optional<QString> mapped(const QString& text, const QHash<QChar, QChar>& map) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QString result;
    for (QChar c : text) {
        const auto found = map.constFind(c);
        if (found == map.cend()) {
            return std::nullopt;
        }
        result += *found;
    }
    return result;
}

// Whether the text is wholly inside one pair of brackets: "(a+b)", not "(a)+(b)".
bool isFenced(const QString& text) {
    // A pair of bars counts only when no other bar is inside, so "|a|+|b|" is not fenced.
    if (text.size() < 2) {
        return false;
    }
    if (text.front() == QLatin1Char('|')) {
        return text.back() == QLatin1Char('|') && text.count(QLatin1Char('|')) == 2;
    }
    static const QString opening = QStringLiteral("([{");
    static const QString closing = QStringLiteral(")]}");
    const qsizetype kind = opening.indexOf(text.front());
    if (kind < 0 || text.back() != closing.at(kind)) {
        return false;
    }
    // All three bracket kinds are counted together. The depth reaching zero before the last
    // character means the first bracket closed early: in "(a)+(b)" that happens at index 2.
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (opening.contains(text.at(i))) {
            ++depth;
        } else if (closing.contains(text.at(i))) {
            --depth;
        }
        if (depth == 0 && i < text.size() - 1) {
            return false;
        }
    }
    return true;
}

// "a+b" becomes "(a+b)", but "x", "(a+b)" and "√2" stay as they are.
QString operand(const Piece& piece) {
    if (piece.unit || isFenced(piece.text)) {
        return piece.text;
    }
    return QLatin1Char('(') + piece.text + QLatin1Char(')');
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber();
}

class MathWriter {
public:
    // Text nodes become tokens, and other non-element nodes give an empty piece. Elements are
    // dispatched by tag name, and unknown ones are written as the row of their arguments.
    Piece element(const GumboNode* node, int depth) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) {
            return token(QString::fromUtf8(node->v.text.text));
        }
        if (!isElement(node)) {
            return {};
        }
        const QString tag = HtmlElement::tagNameOf(node);
        // Past the depth cap, the subtree's plain text is used instead of recursing, so a deeply
        // nested formula still yields its characters.
        if (depth > kMaxDepth) {
            return token(plainText(node));
        }
        const std::vector<const GumboNode*> args = arguments(node);
        // A missing argument gives an empty piece, so a malformed mfrac with one child still
        // writes "a/" rather than failing.
        const auto arg = [&](std::size_t i) {
            return i < args.size() ? element(args[i], depth + 1) : Piece{};
        };
        if (tag == QLatin1String("mi") || tag == QLatin1String("mn") ||
            tag == QLatin1String("mo") || tag == QLatin1String("mtext")) {
            return token(plainText(node));
        }
        if (tag == QLatin1String("ms")) {
            const QString open = attribute(node, "lquote").value_or(QStringLiteral("\""));
            const QString close = attribute(node, "rquote").value_or(QStringLiteral("\""));
            // The quotes come from lquote and rquote, defaulting to a double quote. The quoted
            // string counts as one operand.
            return {open + HtmlVisibleText::normalized(plainText(node)) + close, true};
        }
        if (tag == QLatin1String("mspace")) {
            return {QStringLiteral(" "), false};
        }
        if (tag == QLatin1String("mfrac")) {
            // Both parts are wrapped unless already single: mfrac of "a+b" and "2" writes
            // "(a+b)/2".
            return {operand(arg(0)) + QLatin1Char('/') + operand(arg(1)), false};
        }
        if (tag == QLatin1String("msqrt")) {
            return {QStringLiteral("√") + operand(row(args, depth)), true};
        }
        // The index comes second in MathML. A cube root becomes "³√x", while an index without
        // superscript forms, such as "n+1", becomes "√[n+1]x".
        if (tag == QLatin1String("mroot")) {
            const Piece index = arg(1);
            const QString radicand = operand(arg(0));
            if (const auto raised = mapped(index.text, superscripts())) {
                return {*raised + QStringLiteral("√") + radicand, true};
            }
            return {QStringLiteral("√[") + index.text + QLatin1Char(']') + radicand, true};
        }
        if (tag == QLatin1String("msup") || tag == QLatin1String("mover")) {
            // mover shares msup's handling, with accent set, so an accent over a single letter
            // combines with it; other overscripts are written as powers.
            return script(arg(0), {}, arg(1), tag == QLatin1String("mover"));
        }
        if (tag == QLatin1String("msub") || tag == QLatin1String("munder")) {
            return script(arg(0), arg(1), {}, false);
        }
        if (tag == QLatin1String("msubsup") || tag == QLatin1String("munderover")) {
            return script(arg(0), arg(1), arg(2), false);
        }
        if (tag == QLatin1String("mmultiscripts")) {
            return multiscripts(args, depth);
        }
        if (tag == QLatin1String("mfenced")) {
            return fenced(node, args, depth);
        }
        if (tag == QLatin1String("mtable")) {
            return joined(args, depth, QStringLiteral("; "));
        }
        if (tag == QLatin1String("mtr") || tag == QLatin1String("mlabeledtr")) {
            return joined(args, depth, QStringLiteral(", "));
        }
        if (tag == QLatin1String("semantics") || tag == QLatin1String("maction")) {
            return arg(0); // what the formula shows; annotations are for programs
        }
        if (tag == QLatin1String("mphantom") || tag == QLatin1String("annotation") ||
            tag == QLatin1String("annotation-xml") || tag == QLatin1String("none") ||
            tag == QLatin1String("mprescripts") || tag == QLatin1String("malignmark") ||
            tag == QLatin1String("maligngroup")) {
            return {};
        }
        // math, mrow, mstyle, mpadded, menclose, merror, mtd and the like: their content.
        return row(args, depth);
    }

    // Pieces with empty text are dropped first, so phantoms and empty elements leave no blanks.
    Piece row(const std::vector<const GumboNode*>& children, int depth) {
        std::vector<Piece> pieces;
        for (const GumboNode* child : children) {
            Piece piece = element(child, depth + 1);
            if (!piece.text.isEmpty()) {
                pieces.push_back(std::move(piece));
            }
        }
        // A single remaining piece is returned unchanged, keeping its unit flag. An mrow around
        // one identifier therefore needs no parentheses.
        if (pieces.size() == 1) {
            return pieces.front();
        }
        QString text;
        const Piece* previous = nullptr;
        for (const Piece& piece : pieces) {
            // "sin x", not "sinx": a name of several letters keeps a blank beside a letter or a
            // number; "2ab" stays as it is.
            if (previous && isWordChar(text.back()) && isWordChar(piece.text.front()) &&
                (isName(previous->text) || isName(piece.text))) {
                text += QLatin1Char(' ');
            }
            text += piece.text;
            previous = &piece;
        }
        // A joined row is never a unit, so as an operand it is wrapped in parentheses.
        return {text.trimmed(), false};
    }

private:
    static QString plainText(const GumboNode* node) {
        return HtmlNodeText::of(node, HtmlNodeText::Elements::Joined);
    }

    static std::optional<QString> attribute(const GumboNode* node, const char* name) {
        const GumboAttribute* found = gumbo_get_attribute(&node->v.element.attributes, name);
        return found ? std::optional<QString>(QString::fromUtf8(found->value)) : std::nullopt;
    }

    static std::vector<const GumboNode*> arguments(const GumboNode* node) {
        std::vector<const GumboNode*> children;
        for (unsigned i = 0; i < childrenOf(node).length; ++i) {
            const GumboNode* child = childAt(node, i);
            if (isElement(child) || child->type == GUMBO_NODE_TEXT ||
                child->type == GUMBO_NODE_CDATA) {
                children.push_back(child);
            }
        }
        return children;
    }

    // Needs at least two letters. Modifier letters such as "ᵢ" do not count, so a subscripted
    // variable is not mistaken for a function name.
    static bool isName(const QString& text) {
        return text.size() > 1 && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                   return c.isLetter() && c.category() != QChar::Letter_Modifier; // not "ᵢ"
               });
    }

    static Piece token(const QString& raw) {
        QString text = HtmlVisibleText::normalized(raw);
        // Invisible operators (function application, invisible times) show nothing.
        for (char16_t invisible : {u'\u2061', u'\u2062', u'\u2063', u'\u2064'}) {
            text.remove(QChar(invisible));
        }
        // A token with a space, such as mtext "for all", is not a unit and would be parenthesized
        // as an operand.
        return {text, !text.contains(QLatin1Char(' '))};
    }

    // An empty base is replaced by an empty unit, so prescripts and scripts without a base add no
    // "()".
    static Piece script(const Piece& base, const Piece& below, const Piece& above, bool accent) {
        if (base.text.isEmpty() && below.text.isEmpty() && above.text.isEmpty()) {
            return {};
        }
        // Only a one-character base whose overscript is a known accent gets a combining mark. For
        // example, x with a macron gives x followed by U+0304.
        if (accent && base.text.size() == 1 && accents().contains(above.text)) {
            return {base.text + accents().value(above.text), true};
        }
        QString text = operand(base.text.isEmpty() ? Piece{QString(), true} : base);
        bool unit = true;
        // Subscripts are written before superscripts. Any "_" or "^" fallback makes the result a
        // non-unit; with a row "a+b" as the superscript, msup x writes "x^(a+b)".
        if (!below.text.isEmpty()) {
            if (const auto lowered = mapped(below.text, subscripts())) {
                text += *lowered;
            } else {
                text += QLatin1Char('_') + operand(below);
                unit = false;
            }
        }
        if (!above.text.isEmpty()) {
            if (const auto raised = mapped(above.text, superscripts())) {
                text += *raised;
            } else {
                text += QLatin1Char('^') + operand(above);
                unit = false;
            }
        }
        return {text, unit};
    }

    // args[0] is the base, and the rest come in subscript–superscript pairs. Pairs after
    // mprescripts go before the base, and "none" gives an empty half of a pair. The result is
    // never a unit.
    Piece multiscripts(const std::vector<const GumboNode*>& args, int depth) {
        QString before;
        QString after;
        bool prescripts = false;
        for (std::size_t i = 1; i < args.size();) {
            if (HtmlElement::tagNameOf(args[i]) == QLatin1String("mprescripts")) {
                prescripts = true;
                ++i;
                continue;
            }
            const Piece below = element(args[i], depth + 1);
            const Piece above = i + 1 < args.size() ? element(args[i + 1], depth + 1) : Piece{};
            // A trailing subscript without its partner is paired with an empty superscript.
            i += 2;
            (prescripts ? before : after) += script({QString(), true}, below, above, false).text;
        }
        const Piece base = args.empty() ? Piece{} : element(args[0], depth + 1);
        return {before + operand(base) + after, false};
    }

    Piece fenced(const GumboNode* node, const std::vector<const GumboNode*>& args, int depth) {
        const QString open = attribute(node, "open").value_or(QStringLiteral("("));
        const QString close = attribute(node, "close").value_or(QStringLiteral(")"));
        // Spaces are removed from separators. The gap before argument i uses separator i-1, and
        // the last one repeats: ";," over four arguments writes ";", ",", ",". An empty attribute
        // writes no separators.
        QString separators = attribute(node, "separators").value_or(QStringLiteral(","));
        separators.remove(QLatin1Char(' '));
        QString text = open;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0 && !separators.isEmpty()) {
                text += separators.at(
                    std::min<qsizetype>(static_cast<qsizetype>(i) - 1, separators.size() - 1));
            }
            text += element(args[i], depth + 1).text;
        }
        return {text + close, true};
    }

    // mtable rows are joined with "; " and the cells of a row with ", ". Empty parts are dropped,
    // so they leave no doubled separator.
    Piece joined(const std::vector<const GumboNode*>& args, int depth, const QString& between) {
        QStringList parts;
        for (const GumboNode* child : args) {
            const Piece piece = element(child, depth + 1);
            if (!piece.text.isEmpty()) {
                parts.append(piece.text);
            }
        }
        return {parts.join(between), false};
    }
};

} // namespace

QString HtmlMathText::of(const GumboInternalNode* math) {
    MathWriter writer;
    // The whole result is normalized once more, since joining pieces can leave runs of spaces.
    return HtmlVisibleText::normalized(writer.element(math, 0).text);
}

bool HtmlMathText::isBlock(const GumboInternalNode* math) {
    const GumboAttribute* display = gumbo_get_attribute(&math->v.element.attributes, "display");
    // Only display="block" counts, trimmed and in any case. A missing attribute or any other value
    // means inline.
    return display &&
           QString::fromUtf8(display->value).trimmed().toLower() == QLatin1String("block");
}

} // namespace velora
