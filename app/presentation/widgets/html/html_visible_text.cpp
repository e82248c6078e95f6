/*
 * Finds the text a rendered page shows without building the page. TextWalker follows the Gumbo
 * tree with the same depth, table, details and display rules HtmlDocumentBuilder uses, adds text
 * only where it is visible, and starts a new segment wherever a visible element of the replaced
 * class stands. The static helpers define the text form shared with HtmlTextDocument: isBlank
 * decides what counts as a blank, normalized collapses blanks, folded lowercases, queryForm shapes
 * a search string, and occurrences finds matches that may overlap.
 */
#include "presentation/widgets/html/html_visible_text.h"

#include "presentation/widgets/html/html_details.h"
#include "presentation/widgets/html/html_document_builder.h"
#include "presentation/widgets/html/html_document_tree.h"
#include "presentation/widgets/html/html_element.h"
#include "presentation/widgets/html/html_element_display.h"
#include "presentation/widgets/html/html_element_kinds.h"
#include "presentation/widgets/html/html_form_controls.h"
#include "presentation/widgets/html/html_gumbo_nodes.h"
#include "presentation/widgets/html/html_math_text.h"
#include "presentation/widgets/html/html_node_text.h"
#include "presentation/widgets/html/html_style_sheet.h"
#include "presentation/widgets/html/html_table_grid.h"
#include "presentation/widgets/html/html_text_document.h"

#include <QUrl>
#include <gumbo.h>
#include <vector>

namespace velora {

namespace {

// Text, whitespace and CDATA nodes all carry their characters in v.text.
bool isText(const GumboNode* node) {
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
           node->type == GUMBO_NODE_CDATA;
}

// Walks the tree the way HtmlDocumentBuilder does and keeps only the text it would insert.
class TextWalker {
public:
    TextWalker(QString replacedClass, const QSet<unsigned>& toggledDetails)
        : m_replacedClass(std::move(replacedClass))
        , m_toggledDetails(toggledDetails) {}

    QStringList run(const GumboNode* body) {
        if (body) {
            // The sheet is read from the whole tree before walking, because the display rules
            // consult it for every element.
            m_sheet = HtmlStyleSheet::ofTree(body);
            walk(body, 0);
        }
        // Closes the last segment; a null body gives an empty list.
        endSegment();
        return m_segments;
    }

private:
    void endSegment() {
        const QString text = HtmlVisibleText::normalized(m_text);
        // Empty segments are dropped, so two replaced elements side by side leave no blank entry
        // between them.
        if (!text.isEmpty()) {
            m_segments.append(text);
        }
        m_text.clear();
    }

    void walkChildren(const GumboNode* node, int depth) {
        for (unsigned i = 0; i < childrenOf(node).length; ++i) {
            walk(childAt(node, i), depth + 1);
        }
    }

    bool isReplaced(const HtmlElement& element) const {
        // Replacement applies only outside tables; inside one, the element's text counts as
        // ordinary text.
        return !m_replacedClass.isEmpty() && m_tableNesting == 0 &&
               element.classes().contains(m_replacedClass);
    }

    void walk(const GumboNode* node, int depth) {
        if (isText(node)) {
            if (m_visible) {
                m_text += QString::fromUtf8(node->v.text.text);
            }
            return;
        }
        if (!isElement(node)) {
            return;
        }
        // Past the builder's depth limit, the subtree is taken as parted plain text, without
        // display or visibility rules.
        if (depth > HtmlDocumentBuilder::kMaxElementDepth) {
            flattened(node);
            return;
        }
        const HtmlElement element(node);
        const QString tag = element.tagName();
        if (HtmlElementKinds::isSkipped(tag)) {
            return;
        }
        const HtmlElementDisplay::Result shown = HtmlElementDisplay::of(element, m_sheet);
        // A subtree that is not displayed is dropped whole, including any descendants marked
        // visible.
        if (!shown.displayed) {
            return;
        }
        const bool parentVisible = m_visible;
        // Visibility is inherited, but a child may override it; the parent's value is restored
        // after the subtree, whichever branch ran.
        m_visible = HtmlElementDisplay::isVisible(shown, parentVisible);
        if (m_visible && isReplaced(element)) {
            // A visible replaced element is left out and splits the text. A hidden one is walked
            // like any other element, so its visible descendants still add text.
            endSegment();
        } else {
            shownElement(node, element, tag, depth);
        }
        m_visible = parentVisible;
    }

    void shownElement(const GumboNode* node, const HtmlElement& element, const QString& tag,
                      int depth) {
        // Block-like elements are padded with spaces so the words on both sides stay apart, and
        // normalized later collapses the padding. Example: "<p>a</p><p>b</p>" gives " a  b ", then
        // "a b".
        if (tag == QLatin1String("details")) {
            m_text += QLatin1Char(' ');
            details(node, depth);
            m_text += QLatin1Char(' ');
        } else if (tag == QLatin1String("math")) {
            visibleText(HtmlMathText::of(node), HtmlMathText::isBlock(node));
        } else if (tag == QLatin1String("svg")) {
            visibleText(QStringLiteral(" "), false); // drawn as a picture between words
        } else if (tag == QLatin1String("select")) {
            visibleText(HtmlFormControls::chosenOptionText(node), false);
        } else if (tag == QLatin1String("img")) {
            image(element);
        } else if (tag == QLatin1String("br")) {
            m_text += QLatin1Char(' ');
        } else if (tag == QLatin1String("table") &&
                   m_tableNesting < HtmlDocumentBuilder::kMaxTableNesting) {
            m_text += QLatin1Char(' ');
            table(node, depth);
            m_text += QLatin1Char(' ');
        } else if (HtmlElementKinds::isBlock(tag)) {
            m_text += QLatin1Char(' ');
            walkChildren(node, depth);
            m_text += QLatin1Char(' ');
        } else {
            walkChildren(node, depth);
        }
    }

    // A closed details shows its summary only (or the stand-in for a missing one).
    void details(const GumboNode* node, int depth) {
        const GumboNode* summary = HtmlDetails::summaryOf(node);
        if (summary) {
            walk(summary, depth + 1);
        } else {
            visibleText(HtmlDetails::kDefaultSummary, true);
        }
        // The details reads as open when its written state and the toggle differ. Written open and
        // toggled reads closed; written closed and toggled reads open. When closed, only the
        // summary above is taken.
        if (HtmlDetails::isWrittenOpen(node) ==
            m_toggledDetails.contains(HtmlDetails::keyOf(node))) {
            return;
        }
        for (unsigned i = 0; i < childrenOf(node).length; ++i) {
            // The summary was already walked above, so it is skipped here.
            if (childAt(node, i) != summary) {
                walk(childAt(node, i), depth + 1);
            }
        }
    }

    // `text` when it shows; a block stands apart from the words around it.
    void visibleText(const QString& text, bool block) {
        if (!m_visible) {
            return;
        }
        if (block) {
            m_text += QLatin1Char(' ') + text + QLatin1Char(' ');
        } else {
            m_text += text;
        }
    }

    void image(const HtmlElement& element) {
        const QUrl address(element.attribute(QStringLiteral("src")).value_or(QString()).trimmed());
        if (HtmlTextDocument::isLoadableAddress(address)) {
            m_text += QLatin1Char(' '); // the picture stands between words
            return;
        }
        // Without a fetchable address, the alt text stands in when visible; a missing alt adds
        // nothing.
        visibleText(element.attribute(QStringLiteral("alt")).value_or(QString()), false);
    }

    void flattened(const GumboNode* node) {
        m_text += HtmlNodeText::of(node, HtmlNodeText::Elements::Parted);
    }

    // Captions first, then the cells row by row, within the builder's bounds.
    void table(const GumboNode* node, int depth) {
        const HtmlTableGrid grid(node);
        // Captions are walked before m_tableNesting rises, so a replaced element in a top-level
        // table's caption is still replaced.
        for (const GumboNode* caption : grid.captions) {
            walk(caption, depth + 1);
        }
        ++m_tableNesting;
        for (const HtmlTableGrid::Cell& cell : grid.cells) {
            const HtmlElementDisplay::Result shown =
                HtmlElementDisplay::ofCell(cell.node, [this](const HtmlElement& part) {
                    return HtmlElementDisplay::of(part, m_sheet);
                });
            if (!shown.displayed) {
                continue;
            }
            const bool tableVisible = m_visible;
            // Each cell gets its own visibility and padding, then the table's visibility is
            // restored for the next cell.
            m_visible = HtmlElementDisplay::isVisible(shown, tableVisible);
            m_text += QLatin1Char(' ');
            walkChildren(cell.node, depth + 1);
            m_text += QLatin1Char(' ');
            m_visible = tableVisible;
        }
        --m_tableNesting;
    }

    const QString m_replacedClass;
    // Held by reference: the set passed to segments must outlive the walker, which lives only
    // inside that call.
    const QSet<unsigned>& m_toggledDetails;
    HtmlStyleSheet m_sheet;
    bool m_visible = true; // under visibility: hidden the text is not shown
    QString m_text;
    QStringList m_segments;
    int m_tableNesting = 0;
};

} // namespace

QStringList HtmlVisibleText::segments(const QString& html, const QString& replacedClass,
                                      const QSet<unsigned>& toggledDetails) {
    const HtmlDocumentTree tree(html);
    return TextWalker(replacedClass, toggledDetails).run(tree.body());
}

bool HtmlVisibleText::isBlank(QChar c) {
    // The parser turns control characters into U+FFFD; neither is a word's letter.
    return c.isSpace() || c == QChar::ObjectReplacementCharacter ||
           c == QChar::ReplacementCharacter || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1 ||
           c.category() == QChar::Other_Control;
}

QString HtmlVisibleText::normalized(const QString& text) {
    QString result;
    result.reserve(text.size());
    bool blank = false;
    for (QChar c : text) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        // Blanks become one space only between kept characters, so "  a \n b " gives "a b".
        if (blank && !result.isEmpty()) {
            result += QLatin1Char(' ');
        }
        blank = false;
        result += c;
    }
    return result;
}

QString HtmlVisibleText::folded(const QString& text) {
    QString result = text;
    // QChar::toLower maps one unit to one unit, so the length stays the same and offsets found in
    // normalized text still hold.
    for (QChar& c : result) {
        c = c.toLower();
    }
    return result;
}

QString HtmlVisibleText::queryForm(const QString& query) {
    QString result;
    result.reserve(query.size());
    bool blank = false;
    // Unlike normalized, leading and trailing blanks are kept as one space each, so " Foo  Bar"
    // becomes " foo bar" and matches only after a word break.
    for (QChar c : query) {
        if (isBlank(c)) {
            if (!blank) {
                result += QLatin1Char(' ');
            }
            blank = true;
            continue;
        }
        blank = false;
        result += c.toLower();
    }
    return result;
}

QList<int> HtmlVisibleText::occurrences(const QString& text, const QString& query) {
    QList<int> offsets;
    if (query.isEmpty()) {
        return offsets;
    }
    // Each search starts one character after the previous hit, so overlapping hits count.
    for (qsizetype at = text.indexOf(query); at >= 0; at = text.indexOf(query, at + 1)) {
        // Example: "aa" in "aaaa" gives 0, 1 and 2.
        offsets.append(static_cast<int>(at));
    }
    return offsets;
}

} // namespace velora
