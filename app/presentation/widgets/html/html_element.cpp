/*
 * Wraps a parser node as a read-only element view. tagNameOf names known and unknown tags, and
 * attribute lookups feed both classes() and the style code. outerHtml() writes the node back out
 * as HTML through a recursive serializer. That serializer escapes text, leaves the end tag off
 * void elements, and stops descending past a fixed depth.
 */
#include "presentation/widgets/html/html_element.h"

#include <gumbo.h>

namespace velora {

namespace {

// Written-out content deeper than this is left out; the parser's input is bounded far below.
constexpr int kMaxSerializedDepth = 512;

bool isVoid(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
        return true;
    default:
        return false;
    }
}

// The ampersand is replaced first, so the entities added afterwards are not escaped a second time.
// For example, text a<b&c becomes a&lt;b&amp;c. Attribute values are written inside double quotes,
// so only the quote is escaped there, and angle brackets are left as they are.
QString escaped(const char* text, bool inAttribute) {
    QString result = QString::fromUtf8(text).replace(QLatin1Char('&'), QLatin1String("&amp;"));
    if (inAttribute) {
        result.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    } else {
        result.replace(QLatin1Char('<'), QLatin1String("&lt;"))
            .replace(QLatin1Char('>'), QLatin1String("&gt;"));
    }
    return result;
}

void serialize(const GumboNode* node, QString& out, int depth) {
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
        out += escaped(node->v.text.text, false);
        return;
    // CDATA and comment text are written raw. The document node and any other node types write
    // nothing.
    case GUMBO_NODE_CDATA:
        out += QString::fromUtf8(node->v.text.text);
        return;
    case GUMBO_NODE_COMMENT:
        out += QLatin1String("<!--") + QString::fromUtf8(node->v.text.text) + QLatin1String("-->");
        return;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        break;
    default:
        return;
    }
    const GumboElement& element = node->v.element;
    const QString name = HtmlElement::tagNameOf(node);
    out += QLatin1Char('<') + name;
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        out += QLatin1Char(' ') + QString::fromUtf8(attribute->name) + QLatin1String("=\"") +
               escaped(attribute->value, true) + QLatin1Char('"');
    }
    out += QLatin1Char('>');
    // A void element ends after its start tag, with no children and no end tag.
    if (isVoid(element.tag)) {
        return;
    }
    // Past the depth cap the children are dropped, but the end tag is still written, so the
    // output's tags stay balanced.
    if (depth < kMaxSerializedDepth) {
        for (unsigned i = 0; i < element.children.length; ++i) {
            serialize(static_cast<const GumboNode*>(element.children.data[i]), out, depth + 1);
        }
    }
    out += QLatin1String("</") + name + QLatin1Char('>');
}

} // namespace

HtmlElement::HtmlElement(const GumboInternalNode* node)
    : m_node(node) {}

QString HtmlElement::tagNameOf(const GumboInternalNode* node) {
    if (!node || (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)) {
        return {};
    }
    const GumboElement& element = node->v.element;
    // Known tags take the parser's lower-case name. For an unknown tag, original_tag covers the
    // whole start tag as written. The call narrows it to just the name, which is then lower-cased.
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        return QString::fromUtf8(gumbo_normalized_tagname(element.tag));
    }
    auto original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    return QString::fromUtf8(original.data, static_cast<qsizetype>(original.length)).toLower();
}

QString HtmlElement::tagName() const {
    return tagNameOf(m_node);
}

std::optional<QString> HtmlElement::attribute(const QString& name) const {
    // Compared in place, as gumbo_get_attribute does (in any case), without making the name
    // UTF-8 first: styles ask for attributes of every element.
    const GumboVector& attributes = m_node->v.element.attributes;
    for (unsigned i = 0; i < attributes.length; ++i) {
        const auto* found = static_cast<const GumboAttribute*>(attributes.data[i]);
        if (QAnyStringView::compare(QUtf8StringView(found->name), name, Qt::CaseInsensitive) == 0) {
            return QString::fromUtf8(found->value);
        }
    }
    return std::nullopt;
}

QStringList HtmlElement::classes() const {
    QStringList names;
    const QString list = attribute(QStringLiteral("class")).value_or(QString());
    qsizetype start = -1;
    // The loop runs one past the end and treats the end as blank, so the last name gets closed.
    // For " a  b" (size 5), a starts at 1 and is taken at 2, and b starts at 4 and is taken at 5.
    // Runs of spaces yield no empty names, and a missing attribute yields an empty list.
    for (qsizetype i = 0; i <= list.size(); ++i) {
        const bool blank = i == list.size() || list.at(i).isSpace();
        if (blank && start >= 0) {
            names.append(list.mid(start, i - start));
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return names;
}

QString HtmlElement::parentTagName() const {
    // The root's parent is null, and tagNameOf returns an empty string for it.
    return tagNameOf(m_node->parent);
}

QString HtmlElement::outerHtml() const {
    QString out;
    serialize(m_node, out, 0);
    return out;
}

} // namespace velora
