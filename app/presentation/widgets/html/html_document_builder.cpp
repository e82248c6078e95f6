/*
 * Walks a parsed HTML body and builds what it shows as a sequence of parts: text documents, with
 * widgets in between wherever the replacement function supplies one. Block and inline state lives
 * in m_flow, which openBox saves and closeBox restores around each block-level element. Block
 * margins reach the document only when ensureBlock actually creates a block, so empty elements
 * leave no empty lines. Text goes in through m_cursor inside a single edit block per document. A
 * replacement widget finishes the current document and starts a new one, and list levels carry
 * their numbering across that split. Tables are styled cell by cell first, then filled with the
 * cursor moved into each cell under a fresh Flow.
 */
#include "presentation/widgets/html/html_document_builder.h"

#include "presentation/widgets/html/css_values.h"
#include "presentation/widgets/html/html_details.h"
#include "presentation/widgets/html/html_element.h"
#include "presentation/widgets/html/html_element_kinds.h"
#include "presentation/widgets/html/html_form_controls.h"
#include "presentation/widgets/html/html_gumbo_nodes.h"
#include "presentation/widgets/html/html_inline_svg.h"
#include "presentation/widgets/html/html_list_numbering.h"
#include "presentation/widgets/html/html_math_text.h"
#include "presentation/widgets/html/html_node_text.h"
#include "presentation/widgets/html/html_table_grid.h"
#include "presentation/widgets/html/html_tag_defaults.h"
#include "presentation/widgets/html/html_text_document.h"

#include <QFontMetricsF>
#include <QSet>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QWidget>
#include <algorithm>
#include <gumbo.h>

namespace velora {

namespace {

// HTML's white space set. Unlike QChar::isSpace, it leaves out the non-breaking space, so that
// character survives collapsing.
bool isHtmlSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

// `raw` with each run of white space made one blank and none at either end; `trailing` tells
// whether it ended in white space. Written straight into the result: a page's text passes here
// character by character.
QString collapsedSpaces(const QString& raw, bool* trailing) {
    // Collapsing only shrinks the text, so a buffer the size of raw is enough; it is truncated to
    // what was written.
    QString collapsed(raw.size(), Qt::Uninitialized);
    QChar* out = collapsed.data();
    QChar* const start = out;
    bool space = false;
    for (const QChar c : raw) {
        if (isHtmlSpace(c)) {
            space = true;
            continue;
        }
        // Leading white space is never written, and an inner run becomes one blank at the next
        // visible character. "  a \n b  " gives "a b" with trailing set to true.
        if (space && out != start) {
            *out++ = QLatin1Char(' ');
        }
        space = false;
        *out++ = c;
    }
    collapsed.truncate(out - start);
    *trailing = space;
    return collapsed;
}

// Uses QChar::isSpace, which is broader than isHtmlSpace, so any Unicode space at either end sends
// the map through the normalising copy.
bool isTrimmed(const QString& text) {
    return text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace());
}

// Declarations with lower-case names and no white space around names and values; as given
// where they are so already, as style functions write them.
HtmlStyleMap normalizedNames(HtmlStyleMap declarations) {
    // Fast path: when every entry already fits, the map is returned as it came. Otherwise " Color
    // " becomes "color", and two names that normalise alike leave a single entry.
    const bool normalized =
        std::all_of(declarations.keyValueBegin(), declarations.keyValueEnd(), [](auto entry) {
            return isTrimmed(entry.first) && entry.first.isLower() && isTrimmed(entry.second);
        });
    if (normalized) {
        return declarations;
    }
    HtmlStyleMap result;
    for (auto it = declarations.cbegin(); it != declarations.cend(); ++it) {
        result.insert(it.key().trimmed().toLower(), it.value().trimmed());
    }
    return result;
}

QTextListFormat::Style listStyleOf(const QString& type) {
    static const QHash<QString, QTextListFormat::Style> styles = {
        {QStringLiteral("disc"), QTextListFormat::ListDisc},
        {QStringLiteral("circle"), QTextListFormat::ListCircle},
        {QStringLiteral("square"), QTextListFormat::ListSquare},
        {QStringLiteral("decimal"), QTextListFormat::ListDecimal},
        {QStringLiteral("lower-alpha"), QTextListFormat::ListLowerAlpha},
        {QStringLiteral("lower-latin"), QTextListFormat::ListLowerAlpha},
        {QStringLiteral("upper-alpha"), QTextListFormat::ListUpperAlpha},
        {QStringLiteral("upper-latin"), QTextListFormat::ListUpperAlpha},
        {QStringLiteral("lower-roman"), QTextListFormat::ListLowerRoman},
        {QStringLiteral("upper-roman"), QTextListFormat::ListUpperRoman},
        {QStringLiteral("none"), QTextListFormat::ListStyleUndefined}};
    // An unknown or empty type falls back to disc; "none" maps to the undefined style.
    return styles.value(type, QTextListFormat::ListDisc);
}

// A length from the style wins and is capped at 4000. Otherwise the attribute is read with "px"
// removed, so "120px" gives 120, while "50%", a missing attribute or a value of zero or less gives
// 0, which image() treats as undeclared.
qreal declaredSide(const HtmlElement& element, const char* attribute,
                   std::optional<qreal> fromStyle) {
    if (fromStyle) {
        return std::min<qreal>(*fromStyle, 4000);
    }
    bool ok = false;
    const qreal value = element.attribute(QLatin1String(attribute))
                            .value_or(QString())
                            .trimmed()
                            .remove(QStringLiteral("px"))
                            .toDouble(&ok);
    return ok && value > 0 ? std::min<qreal>(value, 4000) : 0;
}

} // namespace

HtmlDocumentBuilder::HtmlDocumentBuilder(HtmlBaseStyle base, HtmlStyleFunction styles,
                                         HtmlReplacementFunction replacements)
    : m_base(std::move(base))
    , m_styles(std::move(styles))
    , m_replacements(std::move(replacements)) {}

// Deletes only the widgets still held in m_parts; build hands its parts out and leaves m_parts
// empty.
HtmlDocumentBuilder::~HtmlDocumentBuilder() {
    for (Part& part : m_parts) {
        delete part.widget;
    }
}

// Per-build caches are cleared, but m_toggledDetails is not, so toggled details keep their state
// across builds of the same page. A null body still runs startDocument and finishDocument, and
// because an empty document is dropped, it yields no parts.
std::vector<HtmlDocumentBuilder::Part> HtmlDocumentBuilder::build(const GumboInternalNode* body) {
    m_parts.clear();
    m_lists.clear();
    m_inlineStyles.clear();
    const HtmlComputedStyle root = HtmlComputedStyle::root(m_base);
    m_styleCache.clear(root.font());
    // The stylesheet comes from the tree being built and is what displayOf consults for display
    // and visibility.
    m_sheet = HtmlStyleSheet::ofTree(body);
    m_tableNesting = 0;
    m_flow = Flow{};
    m_flow.blockStyle = root;
    startDocument();
    if (body) {
        walk(body, root, 0);
    }
    finishDocument();
    // Leaves m_parts empty, so the widgets returned belong to the caller and the destructor will
    // not delete them.
    return std::exchange(m_parts, {});
}

// Called once per build and again after each replacement widget, so each text part gets its own
// document.
void HtmlDocumentBuilder::startDocument() {
    m_document = std::make_unique<HtmlTextDocument>();
    // The font every char format leaves unsaid (HtmlStyleCache::charFormat).
    m_document->setDefaultFont(HtmlComputedStyle::root(m_base).font());
    QTextOption option = m_document->defaultTextOption();
    // Breaks anywhere when a word is wider than the line, so a long address or word cannot push
    // the text past its width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document->setDefaultTextOption(option);
    m_cursor = QTextCursor(m_document.get());
    // One edit for the whole build, as QTextDocument::setHtml does: each insertion outside an
    // edit would look up the cursor's place in a layout the document does not have yet.
    m_cursor.beginEditBlock();
    // A new document already holds one empty block; blockFresh makes the first ensureBlock format
    // that block instead of inserting a second one.
    m_flow.blockFresh = true;
    m_flow.blockNeeded = true;
    m_flow.atLineStart = true;
    m_flow.pendingSpace = false;
    // The old QTextList objects belong to the finished document. With list cleared, the next
    // item's ensureBlock creates a list in the new document, and items carries the count forward
    // so numbering continues.
    for (auto& level : m_lists) {
        level->list = nullptr;
    }
}

void HtmlDocumentBuilder::finishDocument() {
    if (m_document) {
        // The edit block belongs to the document, so a new cursor can close the one startDocument
        // opened.
        QTextCursor(m_document.get()).endEditBlock();
    }
    // An empty document is dropped, so a widget at the very start, or two widgets in a row, add no
    // blank text part.
    if (m_document && !m_document->isEmpty()) {
        m_parts.push_back(Part{std::move(m_document), nullptr});
    }
    m_document.reset();
}

// Order matters: the text built so far, then the widget, then a fresh document for what follows.
void HtmlDocumentBuilder::replaceWith(QWidget* widget) {
    finishDocument();
    m_parts.push_back(Part{nullptr, widget});
    startDocument();
}

// Parsed once per distinct style attribute text. Entries of the standard container stay at the
// same address while others are added, so the returned reference remains usable.
const HtmlStyleMap& HtmlDocumentBuilder::inlineDeclarations(const QString& styleAttribute) {
    auto found = m_inlineStyles.find(styleAttribute);
    if (found == m_inlineStyles.end()) {
        found = m_inlineStyles
                    .emplace(styleAttribute, HtmlComputedStyle::expandShorthands(
                                                 CssValues::parseDeclarations(styleAttribute)))
                    .first;
    }
    return found->second;
}

const HtmlStyleMap& HtmlDocumentBuilder::declarationsOf(const HtmlElement& element) {
    // Stands in when there is no style attribute or no style function, so merged always receives
    // three maps.
    static const HtmlStyleMap none;
    const HtmlStyleMap& defaults =
        m_styleCache.expanded(HtmlTagDefaults::declarations(element, m_base.linkColor));
    const auto inlineStyle = element.attribute(QStringLiteral("style"));
    const HtmlStyleMap& written = inlineStyle ? inlineDeclarations(*inlineStyle) : none;
    // Without a style function, only the tag defaults and the inline style contribute.
    if (!m_styles) {
        return m_styleCache.merged(defaults, written, none);
    }
    return m_styleCache.merged(defaults, written,
                               m_styleCache.expanded(normalizedNames(m_styles(element))));
}

// Display and visibility come from the stylesheet and the inline style only; the style function is
// not consulted here.
HtmlElementDisplay::Result HtmlDocumentBuilder::displayOf(const HtmlElement& element) {
    static const HtmlStyleMap none;
    const auto inlineStyle = element.attribute(QStringLiteral("style"));
    return HtmlElementDisplay::of(element, m_sheet,
                                  inlineStyle ? inlineDeclarations(*inlineStyle) : none);
}

void HtmlDocumentBuilder::walkChildren(const GumboInternalNode* node,
                                       const HtmlComputedStyle& style, int depth) {
    for (unsigned i = 0; i < childrenOf(node).length; ++i) {
        walk(childAt(node, i), style, depth + 1);
    }
}

// Text, white space and CDATA nodes go to text() in the parent's style. Comments and other node
// kinds are dropped.
void HtmlDocumentBuilder::walk(const GumboInternalNode* node, const HtmlComputedStyle& parent,
                               int depth) {
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
        node->type == GUMBO_NODE_CDATA) {
        text(QString::fromUtf8(node->v.text.text), parent);
        return;
    }
    if (!isElement(node)) {
        return;
    }
    // Past the depth limit, the whole subtree is flattened to plain text in the parent's style,
    // which bounds the recursion.
    if (depth > kMaxElementDepth) {
        text(HtmlNodeText::of(node, HtmlNodeText::Elements::Parted), parent);
        return;
    }
    const HtmlElement element(node);
    const QString tag = element.tagName();
    // A skipped tag drops its whole subtree, and so does an element that is not displayed.
    if (HtmlElementKinds::isSkipped(tag)) {
        return;
    }
    const HtmlElementDisplay::Result shown = displayOf(element);
    if (!shown.displayed) {
        return;
    }
    // A hidden but displayed element is still walked, so tables keep their places, while text(),
    // image() and the others drop its content.
    const bool visible = HtmlElementDisplay::isVisible(shown, parent.visible);
    // Replacements are consulted only outside tables, because replaceWith finishes the document
    // whose cells the table code is still filling.
    if (visible && m_tableNesting == 0 && m_replacements) {
        if (QWidget* widget = m_replacements(element)) {
            replaceWith(widget);
            return;
        }
    }
    // A math element counts as a block only when HtmlMathText::isBlock says so. The result also
    // decides whether a background colour is inline text background or block background.
    const bool blockLevel = HtmlElementKinds::isBlock(tag) ||
                            (tag == QLatin1String("math") && HtmlMathText::isBlock(node));
    HtmlComputedStyle style = m_styleCache.child(parent, declarationsOf(element), !blockLevel);
    style.visible = visible;
    // A link without href gets an empty anchorHref, so its text gets no anchor.
    if (tag == QLatin1String("a")) {
        style.anchorHref = element.attribute(QStringLiteral("href")).value_or(QString());
    }
    if (tag == QLatin1String("br")) {
        lineBreak(style);
    } else if (tag == QLatin1String("img")) {
        image(element, style);
    } else if (tag == QLatin1String("hr")) {
        horizontalRule(style);
    } else if (tag == QLatin1String("table") && m_tableNesting < kMaxTableNesting) {
        table(node, style, depth);
    } else if (tag == QLatin1String("ul") || tag == QLatin1String("ol")) {
        list(node, element, style, depth);
    } else if (tag == QLatin1String("li") && !m_lists.empty()) {
        listItem(node, style, depth);
    } else if (tag == QLatin1String("details")) {
        details(node, style, depth);
    } else if (tag == QLatin1String("math")) {
        math(node, style);
    } else if (tag == QLatin1String("svg")) {
        drawing(node, style);
    } else if (tag == QLatin1String("select")) {
        // A select shows only the text of its chosen option, as plain inline text.
        text(HtmlFormControls::chosenOptionText(node), style);
    } else if (blockLevel) {
        // "h3" gives 3. "hr" was handled above, and a tag such as "hx" gives 0, meaning no heading
        // level.
        const int heading = tag.size() == 2 && tag.startsWith(QLatin1Char('h')) &&
                                    tag[1] >= QLatin1Char('1') && tag[1] <= QLatin1Char('6')
                                ? tag[1].digitValue()
                                : 0;
        block(node, style, depth, heading);
    } else {
        walkChildren(node, style, depth);
    }
}

// Returns the whole previous Flow for closeBox. The top margin and padding combine with the
// pending gap by max, not by sum, so a 16px bottom margin followed by a 16px top margin leaves a
// 16px gap.
HtmlDocumentBuilder::Flow HtmlDocumentBuilder::openBox(const HtmlComputedStyle& style,
                                                       int headingLevel) {
    Flow saved = m_flow;
    m_flow.blockNeeded = true;
    m_flow.pendingGap = std::max(m_flow.pendingGap, style.margin[HtmlComputedStyle::Top] +
                                                        style.padding[HtmlComputedStyle::Top]);
    // Left and right indents accumulate, so nested boxes keep adding to them until closeBox
    // restores the outer values.
    m_flow.indentLeft +=
        style.margin[HtmlComputedStyle::Left] + style.padding[HtmlComputedStyle::Left];
    m_flow.indentRight +=
        style.margin[HtmlComputedStyle::Right] + style.padding[HtmlComputedStyle::Right];
    m_flow.blockStyle = style;
    m_flow.headingLevel = headingLevel;
    // Without its own background, a block keeps the enclosing block's background.
    if (style.background) {
        m_flow.blockBackground = style.background;
    }
    return saved;
}

// Restores only style, indent, heading and background. The pending space and list item state keep
// flowing, and the bottom margin joins the pending gap by max so it collapses with the next
// block's top margin.
void HtmlDocumentBuilder::closeBox(const Flow& saved, const HtmlComputedStyle& style) {
    m_flow.blockStyle = saved.blockStyle;
    m_flow.blockBackground = saved.blockBackground;
    m_flow.headingLevel = saved.headingLevel;
    m_flow.indentLeft = saved.indentLeft;
    m_flow.indentRight = saved.indentRight;
    m_flow.blockNeeded = true;
    m_flow.pendingGap = std::max(m_flow.pendingGap, style.margin[HtmlComputedStyle::Bottom] +
                                                        style.padding[HtmlComputedStyle::Bottom]);
}

void HtmlDocumentBuilder::block(const GumboInternalNode* node, const HtmlComputedStyle& style,
                                int depth, int headingLevel) {
    const Flow saved = openBox(style, headingLevel);
    walkChildren(node, style, depth);
    closeBox(saved, style);
}

void HtmlDocumentBuilder::list(const GumboInternalNode* node, const HtmlElement& element,
                               const HtmlComputedStyle& style, int depth) {
    const Flow saved = openBox(style, 0);
    auto level = std::make_unique<ListLevel>();
    level->format.setStyle(listStyleOf(style.listStyleType));
    level->format.setIndent(0); // the indent is the block's left margin, in pixels
    if (element.tagName() == QLatin1String("ol")) {
        // For an ordered list, numbers come from the start attribute and step; items are counted
        // only when the step is negative, because the first number then depends on how many
        // displayed items follow.
        level->ownNumbers = HtmlListNumbering::isAuthored(node);
        level->step = HtmlListNumbering::step(node);
        const int items =
            level->step < 0
                ? HtmlListNumbering::itemCount(
                      node, [this](auto* item) { return displayOf(HtmlElement(item)).displayed; })
                : 0;
        level->nextNumber = HtmlListNumbering::firstNumber(node, items);
    }
    // The level lives on m_lists only while this list's children are walked; listItem and
    // ensureBlock use the innermost one.
    m_lists.push_back(std::move(level));
    walkChildren(node, style, depth);
    m_lists.pop_back();
    closeBox(saved, style);
}

void HtmlDocumentBuilder::listItem(const GumboInternalNode* node, const HtmlComputedStyle& style,
                                   int depth) {
    const Flow saved = openBox(style, 0);
    ListLevel* level = m_lists.back().get();
    // A value attribute overrides the running number. With step 1, an item with value 5 gets 5 and
    // sets the next to 6.
    level->itemNumber = HtmlListNumbering::valueOf(node).value_or(level->nextNumber);
    level->nextNumber = level->itemNumber + level->step;
    // Marks the item as waiting: the first block created inside it receives the list membership
    // and marker.
    m_flow.pendingItem = level;
    walkChildren(node, style, depth);
    if (m_flow.pendingItem == level && style.visible) {
        ensureBlock(); // an empty item still shows its marker
    }
    // Restoring an outer level's pending item lets an outer li whose first content was a nested
    // list get its marker on its next block; its own level is cleared so the marker is not applied
    // twice.
    m_flow.pendingItem = saved.pendingItem == level ? nullptr : saved.pendingItem;
    closeBox(saved, style);
}

void HtmlDocumentBuilder::ensureBlock() {
    // Nothing to do while text continues on the current block.
    if (!m_flow.blockNeeded && !m_flow.blockFresh) {
        return;
    }
    QTextBlockFormat format;
    m_flow.blockStyle.applyTo(format);
    // Only what is not zero: an unset property reads as zero, and layout copies block formats.
    if (m_flow.indentLeft != 0) {
        format.setLeftMargin(m_flow.indentLeft);
    }
    if (m_flow.indentRight != 0) {
        format.setRightMargin(m_flow.indentRight);
    }
    if (m_flow.pendingGap != 0) {
        format.setTopMargin(m_flow.pendingGap);
    }
    if (m_flow.headingLevel != 0) {
        format.setHeadingLevel(m_flow.headingLevel);
    }
    if (m_flow.blockBackground) {
        format.setBackground(*m_flow.blockBackground);
    }
    const QTextCharFormat charFormat = m_styleCache.charFormat(m_flow.blockStyle);
    // A fresh block is empty and unused, such as the first block of a document or the block after
    // a table, so it is formatted in place rather than followed by another block.
    if (m_flow.blockFresh) {
        m_cursor.setBlockFormat(format);
        // Merged: a table cell keeps its own format in the char format of its first block.
        m_cursor.mergeBlockCharFormat(charFormat);
    } else {
        m_cursor.insertBlock(format, charFormat);
    }
    // Only the first block of an item joins the list; later blocks of the same item do not.
    if (ListLevel* level = m_flow.pendingItem) {
        const bool numbered = HtmlListNumbering::isNumbered(level->format.style());
        if (level->list) {
            level->list->add(m_cursor.block());
        } else {
            // Continued after a widget, a new text list would count from 1 again.
            level->ownNumbers = level->ownNumbers || (numbered && level->items > 0);
            // With the numbers written as markers, the Qt list gets no style of its own, so it
            // shows no numbers of its own.
            QTextListFormat listFormat = level->format;
            if (level->ownNumbers && numbered) {
                listFormat.setStyle(QTextListFormat::ListStyleUndefined);
            }
            // Created from this block, which becomes the list's first item; later items are added
            // above.
            level->list = m_cursor.createList(listFormat);
            // createList may have changed the indent; keep ours and the list membership.
            format.setObjectIndex(level->list->objectIndex());
            m_cursor.setBlockFormat(format);
        }
        // Example: after two items, a widget splits the list; the third item's new list is
        // numbered by marker from itemNumber, so it shows 3 instead of starting again at 1.
        if (level->ownNumbers && numbered) {
            QTextBlockFormat marked;
            marked.setProperty(HtmlTextDocument::kMarkerProperty,
                               HtmlListNumbering::marker(level->itemNumber, level->format.style()));
            m_cursor.mergeBlockFormat(marked);
        }
        ++level->items;
        m_flow.pendingItem = nullptr;
    }
    // Set only while a details summary is being walked, so the block made for the summary carries
    // the details key.
    if (m_flow.summaryOf) {
        markSummaryBlock();
    }
    // The block is now in use: the gap is spent, and the next text starts at the line start with
    // no pending space.
    m_flow.blockFresh = false;
    m_flow.blockNeeded = false;
    m_flow.pendingGap = 0;
    m_flow.pendingSpace = false;
    m_flow.atLineStart = true;
}

// The char format before the cursor, unless that is an image or an object such as a table, where
// the fallback is used so a blank does not take an image or object format.
QTextCharFormat HtmlDocumentBuilder::formatBeforeCursor(const QTextCharFormat& fallback) const {
    const QTextCharFormat before = m_cursor.charFormat();
    return before.isImageFormat() || before.objectType() != QTextFormat::NoObject ? fallback
                                                                                  : before;
}

// Text of a hidden element takes no room at all.
void HtmlDocumentBuilder::text(const QString& raw, const HtmlComputedStyle& style) {
    if (!style.visible) {
        return;
    }
    if (style.preformatted) {
        QString kept = raw;
        // CRLF is folded first so that it gives one line break, not two; the line separator breaks
        // the line inside the same block, keeping the block's format.
        kept.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        kept.replace(QLatin1Char('\n'), QChar::LineSeparator);
        if (kept.isEmpty()) {
            return;
        }
        ensureBlock();
        m_cursor.insertText(kept, m_styleCache.charFormat(style));
        m_flow.atLineStart = kept.endsWith(QChar::LineSeparator);
        return;
    }
    // Trailing white space is not inserted; it becomes pendingSpace and is written only if more
    // text follows on the line.
    bool space = false;
    const QString collapsed = collapsedSpaces(raw, &space);
    const bool leading = !raw.isEmpty() && isHtmlSpace(raw.front());
    if (collapsed.isEmpty()) {
        // White-space-only text counts only between words on a line, so white space between blocks
        // or at a line start adds nothing.
        if (leading && !m_flow.atLineStart && !m_flow.blockNeeded) {
            m_flow.pendingSpace = true;
        }
        return;
    }
    ensureBlock();
    const QTextCharFormat format = m_styleCache.charFormat(style);
    // In "<b>a</b> <i>b</i>", the lone blank sets pendingSpace, and the blank is then inserted in
    // a's bold format before the italic b.
    if ((leading || m_flow.pendingSpace) && !m_flow.atLineStart) {
        // The space belongs to the text before it: a mark starts at its word, not before it.
        m_cursor.insertText(QStringLiteral(" "), formatBeforeCursor(format));
    }
    m_cursor.insertText(collapsed, format);
    m_flow.pendingSpace = space;
    m_flow.atLineStart = false;
}

// The line separator keeps the same block; atLineStart makes the next text drop its leading white
// space.
void HtmlDocumentBuilder::lineBreak(const HtmlComputedStyle& style) {
    ensureBlock();
    m_cursor.insertText(QString(QChar::LineSeparator), m_styleCache.charFormat(style));
    m_flow.pendingSpace = false;
    m_flow.atLineStart = true;
}

void HtmlDocumentBuilder::horizontalRule(const HtmlComputedStyle& style) {
    if (!style.visible) {
        return;
    }
    // Opened as a box of its own, so the rule gets a block with the hr's margins, and the text
    // after it starts a new block.
    const Flow saved = openBox(style, 0);
    ensureBlock();
    QTextBlockFormat format = m_cursor.blockFormat();
    format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                       QTextLength(QTextLength::PercentageLength, 100));
    m_cursor.setBlockFormat(format);
    closeBox(saved, style);
}

void HtmlDocumentBuilder::image(const HtmlElement& element, const HtmlComputedStyle& style) {
    if (!style.visible) {
        return;
    }
    const QUrl address(element.attribute(QStringLiteral("src")).value_or(QString()).trimmed());
    // When the address is not loadable, the alt text is shown in the image's style, and nothing is
    // shown if the alt text is blank.
    if (!HtmlTextDocument::isLoadableAddress(address)) {
        // Local files and inline data are never read; the description stands in.
        const QString alt = element.attribute(QStringLiteral("alt")).value_or(QString());
        if (!alt.trimmed().isEmpty()) {
            text(alt, style);
        }
        return;
    }
    ensureBlock();
    // A blank waiting from earlier text is written before the image, in the format of what
    // precedes it.
    if (m_flow.pendingSpace && !m_flow.atLineStart) {
        m_cursor.insertText(QStringLiteral(" "),
                            formatBeforeCursor(m_styleCache.charFormat(style)));
    }
    const QSizeF declared(declaredSide(element, "width", style.widthPixels),
                          declaredSide(element, "height", style.heightPixels));
    QTextImageFormat format;
    format.setName(address.toString());
    // A side of 0 counts as undeclared and is left off the format.
    if (declared.width() > 0) {
        format.setWidth(declared.width());
    }
    if (declared.height() > 0) {
        format.setHeight(declared.height());
    }
    m_document->addRemoteImage(address, declared);
    m_cursor.insertImage(format);
    m_flow.pendingSpace = false;
    m_flow.atLineStart = false;
}

// Captions are walked first and land before the table, in the table's style. A grid with no rows
// or no columns shows only its captions.
void HtmlDocumentBuilder::table(const GumboInternalNode* node, const HtmlComputedStyle& style,
                                int depth) {
    const HtmlTableGrid grid(node);
    for (const GumboNode* caption : grid.captions) {
        walk(caption, style, depth + 1);
    }
    if (grid.rowCount == 0 || grid.columnCount == 0) {
        return;
    }
    using Cell = HtmlTableGrid::Cell;
    const std::vector<Cell>& cells = grid.cells;

    // The cells first, so that a border given only to cells shows in either border model.
    std::vector<HtmlComputedStyle> cellStyles;
    cellStyles.reserve(cells.size());
    std::vector<bool> cellShown; // a hidden cell, row or row group keeps its place, empty
    cellShown.reserve(cells.size());
    // The widest cell border and its colour; they stand in as the table's border in the separate
    // border model when the table declares none.
    qreal cellBorder = 0;
    QColor cellBorderColor;
    // Each row's style once, not once for each of its cells.
    const GumboNode* styledRow = nullptr;
    HtmlComputedStyle rowStyle;
    for (const Cell& cell : cells) {
        const HtmlElement element(cell.node);
        // The row style is recomputed whenever the cell's parent row changes; cells of one row sit
        // next to each other, so each row is styled once.
        if (cell.node->parent != styledRow) {
            styledRow = cell.node->parent;
            rowStyle = m_styleCache.child(style, declarationsOf(HtmlElement(styledRow)), false);
        }
        HtmlComputedStyle cellStyle = m_styleCache.child(rowStyle, declarationsOf(element), false);
        // A cell hidden by its row or row group keeps its grid place; an undisplayed one stays
        // empty, and an invisible one is walked but inserts nothing.
        const HtmlElementDisplay::Result shown = HtmlElementDisplay::ofCell(
            cell.node, [this](const HtmlElement& part) { return displayOf(part); });
        cellShown.push_back(shown.displayed);
        cellStyle.visible = HtmlElementDisplay::isVisible(shown, style.visible);
        // The row's background shows through a cell that has none of its own.
        if (!cellStyle.background) {
            cellStyle.background = rowStyle.background;
        }
        if (cellStyle.borderWidth > cellBorder) {
            cellBorder = cellStyle.borderWidth;
            cellBorderColor = cellStyle.borderColor;
        }
        cellStyles.push_back(cellStyle);
    }

    const Flow saved = openBox(style, 0);
    ensureBlock();
    QTextTableFormat format;
    format.setBorderCollapse(style.borderCollapse);
    // Separate borders get 2px of spacing between cells; collapsed borders touch.
    format.setCellSpacing(style.borderCollapse ? 0 : 2);
    format.setCellPadding(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    if (style.borderWidth > 0) {
        format.setBorder(style.borderWidth);
        format.setBorderBrush(style.borderColor);
    } else if (cellBorder > 0 && !style.borderCollapse) {
        format.setBorder(cellBorder);
        format.setBorderBrush(cellBorderColor);
    } else {
        format.setBorder(0);
    }
    if (style.widthPercent) {
        format.setWidth(QTextLength(QTextLength::PercentageLength, *style.widthPercent));
    } else if (style.widthPixels) {
        format.setWidth(QTextLength(QTextLength::FixedLength, *style.widthPixels));
    }
    if (style.background) {
        format.setBackground(*style.background);
    }
    format.setAlignment(Qt::AlignLeft);
    // The enclosing boxes' indents become the table's margins, because a table frame takes no
    // block format.
    format.setLeftMargin(m_flow.indentLeft);
    format.setRightMargin(m_flow.indentRight);
    QTextTable* table = m_cursor.insertTable(grid.rowCount, grid.columnCount, format);
    // The table sits after the block just made for it, which stays empty: give it no height.
    for (const Cell& cell : cells) {
        if (cell.rows > 1 || cell.columns > 1) {
            table->mergeCells(cell.row, cell.column, cell.rows, cell.columns);
        }
    }

    // Saved so that the flow and cursor outside the table return intact after the cells are
    // filled.
    const Flow outer = m_flow;
    const QTextCursor outerCursor = m_cursor;
    // Every cell is looked up before any text goes in: text inserted into a cell makes the
    // table rebuild its grid at the next look-up, which would make filling it quadratic.
    std::vector<QTextTableCell> targets;
    targets.reserve(cells.size());
    for (const Cell& cell : cells) {
        targets.push_back(table->cellAt(cell.row, cell.column));
    }
    // Raised while cells are filled: walk() then skips replacements, and a deeper table checks the
    // nesting limit against it.
    ++m_tableNesting;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const HtmlComputedStyle& cellStyle = cellStyles[i];
        QTextTableCell& target = targets[i];
        // Starts from the cell's current format, so the spans set by mergeCells are kept.
        QTextTableCellFormat cellFormat = target.format().toTableCellFormat();
        cellFormat.setTopPadding(cellStyle.padding[HtmlComputedStyle::Top]);
        cellFormat.setRightPadding(cellStyle.padding[HtmlComputedStyle::Right]);
        cellFormat.setBottomPadding(cellStyle.padding[HtmlComputedStyle::Bottom]);
        cellFormat.setLeftPadding(cellStyle.padding[HtmlComputedStyle::Left]);
        if (cellStyle.background) {
            cellFormat.setBackground(*cellStyle.background);
        }
        if (cellStyle.borderWidth > 0) {
            cellFormat.setBorder(cellStyle.borderWidth);
            cellFormat.setBorderBrush(cellStyle.borderColor);
            cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        }
        target.setFormat(cellFormat);

        m_cursor = target.firstCursorPosition();
        // Each cell starts from a fresh Flow with the cell's style as block style, so no indent,
        // gap, pending list item or summary from outside carries into it.
        m_flow = Flow{};
        m_flow.blockStyle = cellStyle;
        if (cellShown[i]) {
            walkChildren(cell.node, cellStyle, depth + 1);
        }
    }
    --m_tableNesting;
    m_flow = outer;
    m_cursor = outerCursor;
    // One past the table's last position lies in the block that follows the table, where the outer
    // flow continues.
    m_cursor.setPosition(table->lastPosition() + 1);
    // That block is empty, so the next ensureBlock formats it in place instead of adding a block
    // after it.
    m_flow.blockFresh = true;
    m_flow.blockNeeded = false;
    closeBox(saved, style);
}

void HtmlDocumentBuilder::details(const GumboInternalNode* node, const HtmlComputedStyle& style,
                                  int depth) {
    const Flow saved = openBox(style, 0);
    const unsigned key = HtmlDetails::keyOf(node);
    // The key's presence in m_toggledDetails flips the written state: a details written open and
    // toggled shows closed, and one written closed and toggled shows open.
    const bool open = HtmlDetails::isWrittenOpen(node) != m_toggledDetails.contains(key);
    const GumboNode* summary = HtmlDetails::summaryOf(node);
    // While set, the first block created gets the details key and the disclosure marker through
    // markSummaryBlock.
    m_flow.summaryOf = key;
    m_flow.summaryOpen = open;
    if (summary) {
        walk(summary, style, depth + 1);
    } else {
        // The default label uses the details' style with no declarations of its own.
        HtmlComputedStyle label = style.child({}, false);
        text(HtmlDetails::kDefaultSummary, label);
    }
    m_flow.summaryOf.reset();
    m_flow.summaryOpen.reset();
    // The content after the summary starts a new block, even when the summary left one open.
    m_flow.blockNeeded = true;
    // A closed details skips every child except the summary.
    if (open) {
        for (unsigned i = 0; i < childrenOf(node).length; ++i) {
            if (childAt(node, i) != summary) {
                walk(childAt(node, i), style, depth + 1);
            }
        }
    }
    closeBox(saved, style);
}

void HtmlDocumentBuilder::markSummaryBlock() {
    QTextBlockFormat format;
    format.setProperty(HtmlTextDocument::kDetailsProperty, *m_flow.summaryOf);
    // Only the first summary block gets the triangle; resetting summaryOpen leaves later summary
    // blocks with just the key.
    if (m_flow.summaryOpen) {
        // The disclosure triangle stands before the summary's first line, inside its box.
        const QString marker = *m_flow.summaryOpen ? QStringLiteral("▾") : QStringLiteral("▸");
        const QFontMetricsF metrics(m_flow.blockStyle.font());
        format.setProperty(HtmlTextDocument::kMarkerProperty, marker);
        // The first line is indented by the width of the marker plus a blank in the block's font,
        // leaving room for the triangle.
        format.setTextIndent(metrics.horizontalAdvance(marker + QLatin1Char(' ')));
        m_flow.summaryOpen.reset();
    }
    m_cursor.mergeBlockFormat(format);
}

// An inline formula flows as text; a block formula gets its own box.
void HtmlDocumentBuilder::math(const GumboInternalNode* node, const HtmlComputedStyle& style) {
    const QString formula = HtmlMathText::of(node);
    if (!HtmlMathText::isBlock(node)) {
        text(formula, style);
        return;
    }
    const Flow saved = openBox(style, 0);
    text(formula, style);
    closeBox(saved, style);
}

// Nothing is shown when the element is hidden or the drawing cannot be made.
void HtmlDocumentBuilder::drawing(const GumboInternalNode* node, const HtmlComputedStyle& style) {
    if (!style.visible) {
        return;
    }
    const auto drawn = HtmlInlineSvg::draw(node, style.widthPixels, style.heightPixels);
    if (!drawn) {
        return;
    }
    ensureBlock();
    if (m_flow.pendingSpace && !m_flow.atLineStart) {
        m_cursor.insertText(QStringLiteral(" "),
                            formatBeforeCursor(m_styleCache.charFormat(style)));
    }
    QTextImageFormat format;
    // The image is named by the address addDrawing returns, and it is sized to the drawn size.
    format.setName(m_document->addDrawing(drawn->image, drawn->size).toString());
    format.setWidth(drawn->size.width());
    format.setHeight(drawn->size.height());
    m_cursor.insertImage(format);
    m_flow.pendingSpace = false;
    m_flow.atLineStart = false;
}

} // namespace velora
