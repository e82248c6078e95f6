#pragma once

#include "presentation/widgets/html/html_computed_style.h"
#include "presentation/widgets/html/html_element_display.h"
#include "presentation/widgets/html/html_style.h"
#include "presentation/widgets/html/html_style_cache.h"
#include "presentation/widgets/html/html_style_sheet.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTextCursor>
#include <QTextListFormat>
#include <memory>
#include <unordered_map>
#include <vector>

struct GumboInternalNode;
class QTextList;

namespace velora {

class HtmlElement;
class HtmlTextDocument;

// Turns a parsed page into one column: text documents, and between them the widgets that the
// replacement function puts in place of elements.
//
// Block elements become blocks whose alignment, margins and line height are set through block
// formats (QTextDocument would ignore CSS justify and most box properties); lists become text
// lists, tables text tables with their borders, padding and cell backgrounds. Elements inside a
// table are never replaced: a widget cannot sit inside a table cell of a text document.
class HtmlDocumentBuilder {
public:
    // Elements nested deeper than this show their text without their own styles.
    static constexpr int kMaxElementDepth = 64;
    // Tables inside this many tables are laid out as plain blocks.
    static constexpr int kMaxTableNesting = 6;

    struct Part {
        std::unique_ptr<HtmlTextDocument> document;
        QWidget* widget = nullptr; // parentless; the caller takes it
    };

    HtmlDocumentBuilder(HtmlBaseStyle base, HtmlStyleFunction styles,
                        HtmlReplacementFunction replacements);
    ~HtmlDocumentBuilder();

    // Details elements (by HtmlDetails::keyOf) shown opposite to how the page writes them.
    void setToggledDetails(QSet<unsigned> keys) { m_toggledDetails = std::move(keys); }

    std::vector<Part> build(const GumboInternalNode* body);

private:
    struct ListLevel {
        QTextListFormat format;
        QTextList* list = nullptr; // in the current document; none after a widget split it
        int items = 0;
        // Numbers as the author wrote them, drawn as block markers where a text list, which
        // always counts 1, 2, 3 within one document, would show others.
        bool ownNumbers = false;
        int nextNumber = 1;
        int step = 1;
        int itemNumber = 1; // of the item being built
    };
    // Where content goes: the main flow of a document or one table cell.
    struct Flow {
        HtmlComputedStyle blockStyle;
        std::optional<QColor> blockBackground;
        int headingLevel = 0;
        qreal indentLeft = 0;
        qreal indentRight = 0;
        bool blockFresh = true;   // the cursor's block is empty and takes the next format
        bool blockNeeded = false; // the next content starts a new block
        qreal pendingGap = 0;     // collapsed margins before the next block
        bool pendingSpace = false;
        bool atLineStart = true;
        ListLevel* pendingItem = nullptr;
        std::optional<unsigned> summaryOf; // blocks made now are the summary of this details
        std::optional<bool> summaryOpen;   // its first block still takes the disclosure marker
    };

    void startDocument();
    void finishDocument();
    void walkChildren(const GumboInternalNode* node, const HtmlComputedStyle& style, int depth);
    void walk(const GumboInternalNode* node, const HtmlComputedStyle& parent, int depth);
    // The element's declarations over its tag defaults, as a map the style cache keeps.
    const HtmlStyleMap& declarationsOf(const HtmlElement& element);
    HtmlElementDisplay::Result displayOf(const HtmlElement& element);
    // A style attribute's declarations, shorthands expanded, read once for each distinct
    // attribute of the page.
    const HtmlStyleMap& inlineDeclarations(const QString& styleAttribute);

    void block(const GumboInternalNode* node, const HtmlComputedStyle& style, int depth,
               int headingLevel);
    Flow openBox(const HtmlComputedStyle& style, int headingLevel);
    void closeBox(const Flow& saved, const HtmlComputedStyle& style);
    void list(const GumboInternalNode* node, const HtmlElement& element,
              const HtmlComputedStyle& style, int depth);
    void listItem(const GumboInternalNode* node, const HtmlComputedStyle& style, int depth);
    void table(const GumboInternalNode* node, const HtmlComputedStyle& style, int depth);
    void details(const GumboInternalNode* node, const HtmlComputedStyle& style, int depth);
    void math(const GumboInternalNode* node, const HtmlComputedStyle& style);
    void drawing(const GumboInternalNode* node, const HtmlComputedStyle& style);
    void markSummaryBlock();
    void image(const HtmlElement& element, const HtmlComputedStyle& style);
    void lineBreak(const HtmlComputedStyle& style);
    void horizontalRule(const HtmlComputedStyle& style);
    void text(const QString& text, const HtmlComputedStyle& style);
    void replaceWith(QWidget* widget);
    void ensureBlock();
    // The format of the text before the cursor, for a space that joins it to what follows.
    QTextCharFormat formatBeforeCursor(const QTextCharFormat& fallback) const;

    HtmlBaseStyle m_base;
    HtmlStyleFunction m_styles;
    HtmlReplacementFunction m_replacements;
    std::vector<Part> m_parts;
    std::unique_ptr<HtmlTextDocument> m_document;
    QTextCursor m_cursor;
    Flow m_flow;
    std::vector<std::unique_ptr<ListLevel>> m_lists;
    int m_tableNesting = 0;
    std::unordered_map<QString, HtmlStyleMap> m_inlineStyles; // node-based: kept in place
    HtmlStyleCache m_styleCache;
    HtmlStyleSheet m_sheet;
    QSet<unsigned> m_toggledDetails;
};

} // namespace velora
