#include "presentation/widgets/html/html_visible_text.h"

#include "presentation/widgets/html/html_document_builder.h"
#include "presentation/widgets/html/html_document_tree.h"
#include "presentation/widgets/html/html_element.h"
#include "presentation/widgets/html/html_element_kinds.h"
#include "presentation/widgets/html/html_gumbo_nodes.h"
#include "presentation/widgets/html/html_table_grid.h"
#include "presentation/widgets/html/html_text_document.h"

#include <QUrl>
#include <gumbo.h>
#include <vector>

namespace velora {

namespace {

bool isText(const GumboNode* node) {
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
           node->type == GUMBO_NODE_CDATA;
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
        const HtmlTableGrid grid(node);
        for (const GumboNode* caption : grid.captions) {
            walk(caption, depth + 1);
        }
        ++m_tableNesting;
        for (const HtmlTableGrid::Cell& cell : grid.cells) {
            m_text += QLatin1Char(' ');
            walkChildren(cell.node, depth + 1);
            m_text += QLatin1Char(' ');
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
