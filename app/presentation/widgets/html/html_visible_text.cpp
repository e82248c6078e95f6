#include "presentation/widgets/html/html_visible_text.h"

#include "presentation/widgets/html/html_document_builder.h"
#include "presentation/widgets/html/html_document_tree.h"
#include "presentation/widgets/html/html_element.h"
#include "presentation/widgets/html/html_element_kinds.h"
#include "presentation/widgets/html/html_text_document.h"

#include <QUrl>
#include <gumbo.h>
#include <vector>

namespace velora {

namespace {

const GumboVector& childrenOf(const GumboNode* node) {
    return node->v.element.children;
}

const GumboNode* childAt(const GumboNode* node, unsigned i) {
    return static_cast<const GumboNode*>(childrenOf(node).data[i]);
}

bool isElement(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

bool isText(const GumboNode* node) {
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
           node->type == GUMBO_NODE_CDATA;
}

int spanOf(const HtmlElement& cell, const char* name, int limit) {
    bool ok = false;
    const int span = cell.attribute(QLatin1String(name)).value_or(QString()).trimmed().toInt(&ok);
    return ok ? std::clamp(span, 1, limit) : 1;
}

// Walks the tree the way HtmlDocumentBuilder does and keeps only the text it would insert.
class TextWalker {
public:
    explicit TextWalker(QString replacedClass)
        : m_replacedClass(std::move(replacedClass)) {}

    QStringList run(const GumboNode* body) {
        if (body) {
            walk(body, 0);
        }
        endSegment();
        return m_segments;
    }

private:
    void endSegment() {
        const QString text = HtmlVisibleText::normalized(m_text);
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
        return !m_replacedClass.isEmpty() && m_tableNesting == 0 &&
               element.classes().contains(m_replacedClass);
    }

    void walk(const GumboNode* node, int depth) {
        if (isText(node)) {
            m_text += QString::fromUtf8(node->v.text.text);
            return;
        }
        if (!isElement(node)) {
            return;
        }
        if (depth > HtmlDocumentBuilder::kMaxElementDepth) {
            flattened(node);
            return;
        }
        const HtmlElement element(node);
        const QString tag = element.tagName();
        if (HtmlElementKinds::isSkipped(tag)) {
            return;
        }
        if (isReplaced(element)) {
            endSegment();
            return;
        }
        if (tag == QLatin1String("img")) {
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

    void image(const HtmlElement& element) {
        const QUrl address(element.attribute(QStringLiteral("src")).value_or(QString()).trimmed());
        if (HtmlTextDocument::isLoadableAddress(address)) {
            m_text += QLatin1Char(' '); // the picture stands between words
            return;
        }
        m_text += element.attribute(QStringLiteral("alt")).value_or(QString());
    }

    void flattened(const GumboNode* node) {
        std::vector<const GumboNode*> pending{node};
        while (!pending.empty()) {
            const GumboNode* current = pending.back();
            pending.pop_back();
            if (isText(current)) {
                m_text += QString::fromUtf8(current->v.text.text);
                continue;
            }
            if (!isElement(current) ||
                HtmlElementKinds::isSkipped(HtmlElement::tagNameOf(current))) {
                continue;
            }
            m_text += QLatin1Char(' ');
            for (unsigned i = childrenOf(current).length; i > 0; --i) {
                pending.push_back(childAt(current, i - 1));
            }
        }
    }

    // Captions first, then the cells row by row, within the builder's bounds.
    void table(const GumboNode* node, int depth) {
        std::vector<const GumboNode*> rows;
        std::vector<const GumboNode*> captions;
        for (unsigned i = 0; i < childrenOf(node).length; ++i) {
            const GumboNode* child = childAt(node, i);
            if (!isElement(child)) {
                continue;
            }
            const GumboTag tag = child->v.element.tag;
            if (tag == GUMBO_TAG_TR) {
                rows.push_back(child);
            } else if (tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_TFOOT) {
                for (unsigned j = 0; j < childrenOf(child).length; ++j) {
                    const GumboNode* row = childAt(child, j);
                    if (isElement(row) && row->v.element.tag == GUMBO_TAG_TR) {
                        rows.push_back(row);
                    }
                }
            } else if (tag == GUMBO_TAG_CAPTION) {
                captions.push_back(child);
            }
        }
        for (const GumboNode* caption : captions) {
            walk(caption, depth + 1);
        }
        constexpr int kRows = HtmlDocumentBuilder::kMaxTableRows;
        constexpr int kColumns = HtmlDocumentBuilder::kMaxTableColumns;
        if (rows.size() > static_cast<std::size_t>(kRows)) {
            rows.resize(kRows);
        }
        const int rowCount = static_cast<int>(rows.size());
        std::vector<std::vector<bool>> taken(rows.size(), std::vector<bool>(kColumns, false));
        ++m_tableNesting;
        for (int r = 0; r < rowCount; ++r) {
            int column = 0;
            for (unsigned j = 0; j < childrenOf(rows[r]).length; ++j) {
                const GumboNode* cell = childAt(rows[r], j);
                if (!isElement(cell) ||
                    (cell->v.element.tag != GUMBO_TAG_TD && cell->v.element.tag != GUMBO_TAG_TH)) {
                    continue;
                }
                while (column < kColumns && taken[r][column]) {
                    ++column;
                }
                if (column >= kColumns) {
                    break;
                }
                const HtmlElement element(cell);
                const int spanRows = std::min(spanOf(element, "rowspan", kRows), rowCount - r);
                const int spanColumns =
                    std::min(spanOf(element, "colspan", kColumns), kColumns - column);
                for (int rr = r; rr < r + spanRows; ++rr) {
                    for (int cc = column; cc < column + spanColumns; ++cc) {
                        taken[rr][cc] = true;
                    }
                }
                column += spanColumns;
                m_text += QLatin1Char(' ');
                walkChildren(cell, depth + 1);
                m_text += QLatin1Char(' ');
            }
        }
        --m_tableNesting;
    }

    const QString m_replacedClass;
    QString m_text;
    QStringList m_segments;
    int m_tableNesting = 0;
};

} // namespace

QStringList HtmlVisibleText::segments(const QString& html, const QString& replacedClass) {
    const HtmlDocumentTree tree(html);
    return TextWalker(replacedClass).run(tree.body());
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
    for (QChar& c : result) {
        c = c.toLower();
    }
    return result;
}

QString HtmlVisibleText::queryForm(const QString& query) {
    QString result;
    result.reserve(query.size());
    bool blank = false;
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
        offsets.append(static_cast<int>(at));
    }
    return offsets;
}

} // namespace velora
