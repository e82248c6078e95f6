#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <optional>

struct GumboInternalNode;

namespace velora {

// An <svg> written inside a page, drawn as a picture. Its size is its width and height (or its
// style's), else what its viewBox gives, else a browser's 300 by 150. Nothing outside the page
// is read: pictures, scripts and foreign content inside the drawing are left out.
class HtmlInlineSvg {
public:
    struct Drawing {
        QImage image; // drawn at twice its size, for sharp lines on dense screens
        QSizeF size;  // in logical pixels
    };

    static std::optional<Drawing> draw(const GumboInternalNode* svg,
                                       std::optional<qreal> styleWidth,
                                       std::optional<qreal> styleHeight);

    // The drawing as an SVG document.
    static QByteArray documentOf(const GumboInternalNode* svg);
    static QSizeF sizeOf(const GumboInternalNode* svg, std::optional<qreal> styleWidth,
                         std::optional<qreal> styleHeight);
};

} // namespace velora
