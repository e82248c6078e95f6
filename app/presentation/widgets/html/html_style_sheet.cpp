/*
 * Reads a page's style elements into a flat list of simple rules and answers which "display" and
 * "visibility" values apply to an element. ofTree walks up to the root, then down through HTML
 * elements in document order, and feeds the text of each style element for screen to addRules.
 * addRules strips comments, splits the text into top-level blocks and skips at-rules. addRule
 * turns each compound selector into a tag, an id and classes with a specificity. declarationsFor
 * scans the rules in order, and for each property it keeps the value of the most specific match.
 */
#include "presentation/widgets/html/html_style_sheet.h"

#include "presentation/widgets/html/css_values.h"
#include "presentation/widgets/html/html_element.h"
#include "presentation/widgets/html/html_gumbo_nodes.h"

#include <QRegularExpression>
#include <gumbo.h>

namespace velora {

namespace {

// A bound on the rules read from one page; a page never needs more.
constexpr std::size_t kMaxRules = 2000;

QString withoutComments(const QString& css) {
    static const QRegularExpression comment(QStringLiteral("/\\*.*?(\\*/|$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return QString(css).remove(comment);
}

// The end of the block that opens at `open` ("{"), nested blocks included.
qsizetype blockEnd(const QString& css, qsizetype open) {
    // Counts braces from `open`, so in "a{b{}}" the block closes at the last "}". With no closing
    // brace the block runs to the end of the text.
    int depth = 0;
    for (qsizetype i = open; i < css.size(); ++i) {
        if (css.at(i) == QLatin1Char('{')) {
            ++depth;
        } else if (css.at(i) == QLatin1Char('}') && --depth == 0) {
            return i;
        }
    }
    return css.size();
}

// Only a missing or empty media attribute, or one reading "all" or "screen" in any case, counts. A
// list such as "screen, print" or a media query leaves the sheet unread.
bool isScreenMedia(const GumboNode* style) {
    const GumboAttribute* media = gumbo_get_attribute(&style->v.element.attributes, "media");
    if (!media) {
        return true;
    }
    const QString value = QString::fromUtf8(media->value).trimmed().toLower();
    return value.isEmpty() || value == QLatin1String("all") || value == QLatin1String("screen");
}

QString textOf(const GumboNode* element) {
    QString text;
    for (unsigned i = 0; i < childrenOf(element).length; ++i) {
        const GumboNode* child = childAt(element, i);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE ||
            child->type == GUMBO_NODE_CDATA) {
            text += QString::fromUtf8(child->v.text.text);
        }
    }
    return text;
}

} // namespace

// The whole tree is read from the topmost ancestor of whatever node is given. A null node gives an
// empty sheet.
HtmlStyleSheet HtmlStyleSheet::ofTree(const GumboInternalNode* node) {
    HtmlStyleSheet sheet;
    const GumboNode* root = node;
    while (root && root->parent) {
        root = root->parent;
    }
    std::vector<const GumboNode*> pending;
    if (root) {
        pending.push_back(root);
    }
    while (!pending.empty()) {
        const GumboNode* current = pending.back();
        pending.pop_back();
        if (current->type != GUMBO_NODE_ELEMENT && current->type != GUMBO_NODE_DOCUMENT) {
            continue; // a template's content is inert
        }
        if (current->type == GUMBO_NODE_ELEMENT) {
            const GumboElement& element = current->v.element;
            if (element.tag_namespace != GUMBO_NAMESPACE_HTML) {
                continue; // an SVG's own styles are the drawing's
            }
            if (element.tag == GUMBO_TAG_STYLE) {
                if (isScreenMedia(current)) {
                    sheet.addRules(textOf(current));
                }
                continue;
            }
        }
        const GumboVector& children = current->type == GUMBO_NODE_DOCUMENT
                                          ? current->v.document.children
                                          : current->v.element.children;
        // Last-to-first pushing pops children, and so reads their style elements, in document
        // order, which decides which of two equal rules counts as later.
        for (unsigned i = children.length; i > 0; --i) {
            pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
        }
    }
    return sheet;
}

// Each pass reads one prelude up to the next "{" and the block after it, then resumes past the
// block's closing brace. Reading stops when no "{" is left or the sheet already holds kMaxRules
// rules, a check made before each block.
void HtmlStyleSheet::addRules(const QString& text) {
    const QString css = withoutComments(text);
    qsizetype at = 0;
    while (at < css.size() && m_rules.size() < kMaxRules) {
        const qsizetype open = css.indexOf(QLatin1Char('{'), at);
        if (open < 0) {
            return;
        }
        const QString prelude = css.mid(at, open - at).trimmed();
        const qsizetype end = blockEnd(css, open);
        // An at-rule's block is skipped whole, nested rules included. When a ";" comes before the
        // "{", the text up to it is a statement and reading resumes just after it, so "@import
        // url(a.css); p{...}" still reads "p".
        if (prelude.startsWith(QLatin1Char('@'))) {
            // @media and the like apply under conditions not known here; @import is not read.
            if (const qsizetype statementEnd = css.indexOf(QLatin1Char(';'), at);
                statementEnd >= 0 && statementEnd < open) {
                at = statementEnd + 1; // "@import ...;" ends before the next rule
                continue;
            }
        } else {
            addRule(prelude, css.mid(open + 1, end - open - 1));
        }
        at = end + 1;
    }
}

// With no "display" or "visibility" in the block, the rule is dropped before any selector is
// looked at. Values are trimmed and lowercased, so "None " matches "none".
void HtmlStyleSheet::addRule(const QString& selectors, const QString& block) {
    static const QRegularExpression compound(
        QStringLiteral("^(\\*|[a-zA-Z][a-zA-Z0-9-]*)?((?:[.#][-_a-zA-Z0-9\\x{80}-\\x{FFFF}]+)*)$"));
    static const QRegularExpression part(QStringLiteral("[.#][^.#]+"));
    HtmlStyleMap declarations;
    const HtmlStyleMap all = CssValues::parseDeclarations(block);
    for (const char* name : {"display", "visibility"}) {
        if (const auto found = all.constFind(QLatin1String(name)); found != all.cend()) {
            declarations.insert(found.key(), found.value().trimmed().toLower());
        }
    }
    if (declarations.isEmpty()) {
        return;
    }
    for (const QString& written : selectors.split(QLatin1Char(','))) {
        const QString selector = written.trimmed();
        // Anything other than an optional tag or "*" followed by ".class" and "#id" parts fails
        // the match and adds nothing, so "div p", "a:hover" and "ul > li" are skipped.
        const QRegularExpressionMatch match = compound.match(selector);
        if (selector.isEmpty() || !match.hasMatch()) {
            continue;
        }
        Rule rule;
        const QString tag = match.captured(1);
        rule.tag = tag == QLatin1String("*") ? QString() : tag.toLower();
        // A tag weighs 1, a class 100 and an id 10000: "p.a" scores 101, so one id outweighs any
        // selector with fewer than 100 classes.
        rule.specificity = rule.tag.isEmpty() ? 0 : 1;
        bool possible = true;
        for (auto it = part.globalMatch(match.captured(2)); it.hasNext();) {
            const QString piece = it.next().captured();
            if (piece.startsWith(QLatin1Char('#'))) {
                possible = possible && (rule.id.isEmpty() || rule.id == piece.mid(1));
                rule.id = piece.mid(1);
                rule.specificity += 10000;
            } else {
                rule.classes.append(piece.mid(1));
                rule.specificity += 100;
            }
        }
        if (!possible) {
            continue; // two different ids: no element has both
        }
        rule.declarations = declarations;
        m_rules.push_back(std::move(rule));
    }
}

HtmlStyleMap HtmlStyleSheet::declarationsFor(const HtmlElement& element) const {
    HtmlStyleMap result;
    if (m_rules.empty()) {
        return result;
    }
    const QString tag = element.tagName();
    const QStringList classes = element.classes();
    const QString id = element.attribute(QStringLiteral("id")).value_or(QString());
    QHash<QString, int> winning; // property -> specificity of the rule that set it
    for (const Rule& rule : m_rules) {
        if ((!rule.tag.isEmpty() && rule.tag != tag) || (!rule.id.isEmpty() && rule.id != id)) {
            continue;
        }
        bool matches = true;
        for (const QString& name : rule.classes) {
            matches = matches && classes.contains(name);
        }
        if (!matches) {
            continue;
        }
        for (auto it = rule.declarations.cbegin(); it != rule.declarations.cend(); ++it) {
            // With ">=", a later rule of equal specificity replaces an earlier value, and the -1
            // lets a "*" rule of specificity 0 set one. For <p class="a">, ".a{display:none}"
            // (100) beats "p{display:block}" (1) in either order.
            if (rule.specificity >= winning.value(it.key(), -1)) {
                winning.insert(it.key(), rule.specificity);
                result.insert(it.key(), it.value());
            }
        }
    }
    return result;
}

} // namespace velora
