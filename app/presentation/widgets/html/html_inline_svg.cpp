/*
 * Turns an inline <svg> subtree from the parser into a standalone SVG document, sizes it, and
 * draws it into an image. documentOf serializes the SVG-namespace elements and their text, and
 * drops anything that loads outside content. sizeOf takes the style size first, then the width and
 * height attributes, then the viewBox. draw feeds the serialized document to QSvgRenderer and
 * paints it at up to twice the logical size. The pixel budget lowers that scale for large
 * drawings.
 */
#include "presentation/widgets/html/html_inline_svg.h"

#include "presentation/widgets/html/html_gumbo_nodes.h"

#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <cmath>
#include <gumbo.h>

namespace velora {

namespace {

// kMaxSide caps each logical side, and kMaxDepth caps element nesting in the written document.
// kMaxPixels limits the image area after scaling, so kScale gives way for big drawings.
constexpr qreal kMaxSide = 4000;
constexpr qreal kMaxPixels = 16e6; // of the drawn image, at its sharper scale
constexpr qreal kScale = 2;
constexpr int kMaxDepth = 256;

// The ampersand is replaced first, so the entities added afterwards are not escaped a second time.
QString escaped(const char* text, bool inAttribute) {
    QString result = QString::fromUtf8(text);
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
    if (inAttribute) {
        result.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    }
    return result;
}

// Known tags use the parser's normalized name. For unknown ones, the source text of the tag is
// reduced to its name and the SVG camel-case spelling is used where the parser knows one. Any
// other name is lower-cased.
QString svgTagName(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        return QString::fromUtf8(gumbo_normalized_tagname(element.tag));
    }
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    if (const char* normalized = gumbo_normalize_svg_tagname(&original)) {
        return QString::fromUtf8(normalized); // "linearGradient", "clipPath"
    }
    return QString::fromUtf8(original.data, static_cast<qsizetype>(original.length)).toLower();
}

// Elements that would read something from outside the drawing, or hold what it cannot draw.
bool isLeftOut(const QString& name) {
    static const QStringList names = {QStringLiteral("image"),  QStringLiteral("feImage"),
                                      QStringLiteral("script"), QStringLiteral("foreignObject"),
                                      QStringLiteral("iframe"), QStringLiteral("video"),
                                      QStringLiteral("audio")};
    return names.contains(name, Qt::CaseInsensitive);
}

// Text is written escaped. Comments and non-element nodes are skipped, and so are elements outside
// the SVG namespace or deeper than kMaxDepth, together with their whole subtree. Because the root
// is passed in at depth 0, an element that is not SVG yields an empty document, which the renderer
// then rejects.
void write(const GumboNode* node, QString& out, int depth) {
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
        node->type == GUMBO_NODE_CDATA) {
        out += escaped(node->v.text.text, false);
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT || depth > kMaxDepth) {
        return;
    }
    const GumboElement& element = node->v.element;
    if (element.tag_namespace != GUMBO_NAMESPACE_SVG) {
        return;
    }
    const QString name = svgTagName(element);
    if (isLeftOut(name)) {
        return;
    }
    out += QLatin1Char('<') + name;
    // Namespace declarations are written on the root only, so every xlink: prefix written below
    // resolves.
    if (depth == 0) {
        out += QLatin1String(" xmlns=\"http://www.w3.org/2000/svg\""
                             " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
    }
    for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        QString attributeName = QString::fromUtf8(attribute->name);
        // The parser keeps namespaced attributes as a bare name plus a namespace, so the prefix is
        // restored here.
        switch (attribute->attr_namespace) {
        case GUMBO_ATTR_NAMESPACE_XMLNS:
            continue; // declared once above
        case GUMBO_ATTR_NAMESPACE_XLINK:
            attributeName.prepend(QLatin1String("xlink:"));
            break;
        case GUMBO_ATTR_NAMESPACE_XML:
            attributeName.prepend(QLatin1String("xml:"));
            break;
        case GUMBO_ATTR_NAMESPACE_NONE:
            if (attributeName.contains(QLatin1Char(':'))) {
                continue; // a prefix no namespace is declared for
            }
            break;
        }
        out += QLatin1Char(' ') + attributeName + QLatin1String("=\"") +
               escaped(attribute->value, true) + QLatin1Char('"');
    }
    out += QLatin1Char('>');
    for (unsigned i = 0; i < element.children.length; ++i) {
        write(childAt(node, i), out, depth + 1);
    }
    out += QLatin1String("</") + name + QLatin1Char('>');
}

// A plain number or a number followed by px is accepted; "12px" gives 12. "50%", zero, negative or
// non-finite values give nothing, and results above kMaxSide are capped.
std::optional<qreal> lengthAttribute(const GumboNode* svg, const char* name) {
    const GumboAttribute* found = gumbo_get_attribute(&svg->v.element.attributes, name);
    if (!found) {
        return std::nullopt;
    }
    QString text = QString::fromUtf8(found->value).trimmed().toLower();
    if (text.endsWith(QLatin1String("px"))) {
        text.chop(2);
    }
    bool ok = false;
    const qreal value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0) {
        return std::nullopt; // percentages and the like follow the viewBox
    }
    return std::min(value, kMaxSide);
}

std::optional<QSizeF> viewBoxSize(const GumboNode* svg) {
    const GumboAttribute* found = gumbo_get_attribute(&svg->v.element.attributes, "viewBox");
    if (!found) {
        return std::nullopt;
    }
    // Commas and runs of whitespace count as one separator. Only the third and fourth numbers, the
    // width and height, are used.
    const QStringList parts = QString::fromUtf8(found->value)
                                  .replace(QLatin1Char(','), QLatin1Char(' '))
                                  .simplified()
                                  .split(QLatin1Char(' '));
    if (parts.size() != 4) {
        return std::nullopt;
    }
    bool widthOk = false;
    bool heightOk = false;
    const qreal width = parts[2].toDouble(&widthOk);
    const qreal height = parts[3].toDouble(&heightOk);
    if (!widthOk || !heightOk || !std::isfinite(width) || !std::isfinite(height) || width <= 0 ||
        height <= 0) {
        return std::nullopt;
    }
    return QSizeF(width, height);
}

} // namespace

QByteArray HtmlInlineSvg::documentOf(const GumboInternalNode* svg) {
    QString out;
    write(svg, out, 0);
    return out.toUtf8();
}

QSizeF HtmlInlineSvg::sizeOf(const GumboInternalNode* svg, std::optional<qreal> styleWidth,
                             std::optional<qreal> styleHeight) {
    // A style size overrides the attribute of the same side, and each side is decided on its own.
    std::optional<qreal> width = styleWidth ? styleWidth : lengthAttribute(svg, "width");
    std::optional<qreal> height = styleHeight ? styleHeight : lengthAttribute(svg, "height");
    const std::optional<QSizeF> box = viewBoxSize(svg);
    // The viewBox aspect fills a missing side. With width 200 and viewBox "0 0 100 50", the aspect
    // is 0.5, so the height becomes 100.
    if (box) {
        const qreal aspect = box->height() / box->width();
        if (width && !height) {
            height = *width * aspect;
        } else if (height && !width) {
            width = *height / aspect;
        } else if (!width && !height) {
            width = box->width();
            height = box->height();
        }
    }
    // Without any size source the result is 300 by 150. Every side is then clamped to 1..kMaxSide.
    const QSizeF size(width.value_or(300), height.value_or(150));
    return QSizeF(std::clamp<qreal>(size.width(), 1, kMaxSide),
                  std::clamp<qreal>(size.height(), 1, kMaxSide));
}

std::optional<HtmlInlineSvg::Drawing> HtmlInlineSvg::draw(const GumboInternalNode* svg,
                                                          std::optional<qreal> styleWidth,
                                                          std::optional<qreal> styleHeight) {
    QSvgRenderer renderer(documentOf(svg));
    if (!renderer.isValid()) {
        return std::nullopt;
    }
    const QSizeF size = sizeOf(svg, styleWidth, styleHeight);
    qreal scale = kScale;
    // The scale drops when the area exceeds kMaxPixels / 4, that is 4e6 logical pixels. For 4000
    // by 4000 the scale becomes sqrt(16e6 / 16e6) = 1, and the image is 4000 by 4000.
    if (size.width() * size.height() * scale * scale > kMaxPixels) {
        scale = std::sqrt(kMaxPixels / (size.width() * size.height()));
    }
    // Rounding could reach zero for tiny drawings, so each side is kept at least one pixel.
    QImage image(std::max(1, qRound(size.width() * scale)),
                 std::max(1, qRound(size.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), image.size()));
    painter.end();
    return Drawing{std::move(image), size};
}

} // namespace velora
