#include "presentation/widgets/html/html_body_text.h"

#include "presentation/widgets/html/html_document_tree.h"

#include <gumbo.h>

#include <QRegularExpression>
#include <utility>
#include <vector>

namespace velora {

namespace {

bool isBlockTag(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
        return true;
    default:
        return false;
    }
}

GumboTag tagNamed(const QString& name) {
    const QByteArray latin = name.toLower().toLatin1();
    return gumbo_tagn_enum(latin.constData(), static_cast<unsigned int>(latin.size()));
}

// Joins pieces of text; a block boundary between two pieces becomes exactly one blank, however
// much white space the pieces bring to it.
class TextJoiner {
public:
    void append(const QString& piece) {
        if (m_boundary) {
            const QString words = piece.trimmed().isEmpty() ? QString() : trimmedStart(piece);
            if (words.isEmpty()) {
                return; // white space at a boundary is part of the boundary
            }
            while (!m_text.isEmpty() && m_text.back().isSpace()) {
                m_text.chop(1);
            }
            if (!m_text.isEmpty()) {
                m_text += QLatin1Char(' ');
            }
            m_boundary = false;
            m_text += words;
            return;
        }
        m_text += piece;
    }
    void boundary() { m_boundary = true; }
    QString text() const { return m_text.trimmed(); }

private:
    static QString trimmedStart(const QString& piece) {
        qsizetype start = 0;
        while (start < piece.size() && piece.at(start).isSpace()) {
            ++start;
        }
        return piece.mid(start);
    }

    QString m_text;
    bool m_boundary = false;
};

// Walks the tree without recursion, so deeply nested input cannot exhaust the stack. Each
// element is visited on the way in and on the way out, where a block marks its boundaries.
QString textContent(const GumboNode* top) {
    TextJoiner joiner;
    std::vector<std::pair<const GumboNode*, bool>> pending{{top, false}}; // node, leaving
    while (!pending.empty()) {
        const auto [node, leaving] = pending.back();
        pending.pop_back();
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            joiner.append(QString::fromUtf8(node->v.text.text));
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            if (isBlockTag(node->v.element.tag)) {
                joiner.boundary();
            }
            if (leaving) {
                break;
            }
            pending.emplace_back(node, true);
            const GumboVector& children = node->v.element.children;
            for (unsigned int i = children.length; i > 0; --i) {
                pending.emplace_back(static_cast<const GumboNode*>(children.data[i - 1]), false);
            }
            break;
        }
        default:
            break;
        }
    }
    return joiner.text();
}

} // namespace

QString HtmlBodyText::of(const QString& html) {
    // Parsed through the same bounds as every page: a title of 100 000 nested elements is cut
    // where no title reaches, instead of holding the window for minutes.
    const HtmlDocumentTree tree(html);
    const GumboNode* body = tree.body();
    return body ? textContent(body) : QString();
}

QString HtmlBodyText::withoutTags(const QString& text) {
    // A start or end tag as HTML writes one: a name right after "<" or "</", attributes after
    // white space, an optional "/" before ">".
    static const QRegularExpression tag(
        QStringLiteral("</?([A-Za-z][A-Za-z0-9]*)(?:\\s[^<>]*)?/?>"));
    TextJoiner joiner;
    qsizetype done = 0;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const GumboTag element = tagNamed(match.captured(1));
        if (element == GUMBO_TAG_UNKNOWN) {
            continue; // not markup: stays part of the text
        }
        joiner.append(text.mid(done, match.capturedStart() - done));
        if (isBlockTag(element)) {
            joiner.boundary();
        }
        done = match.capturedEnd();
    }
    joiner.append(text.mid(done));
    return joiner.text();
}

} // namespace velora
