/*
 * Shows service HTML in the shared renderer, with a base font, text colour and one block alignment
 * turned into a base style and a per-element style. Every setter stores its value, rebuilds the
 * style with `applyStyle`, and then sets the same HTML again so the new style takes effect.
 */
#include "features/exam/widgets/html_text_view.h"

#include "presentation/widgets/html/html_element.h"

namespace velora {

namespace {

// Justify is tested first, then centre, then right, so a mix of flags picks the first match in
// that order; any other alignment gives left.
QString cssAlignment(Qt::Alignment alignment) {
    if (alignment & Qt::AlignJustify) {
        return QStringLiteral("justify");
    }
    if (alignment & Qt::AlignHCenter) {
        return QStringLiteral("center");
    }
    if (alignment & Qt::AlignRight) {
        return QStringLiteral("right");
    }
    return QStringLiteral("left");
}

qreal pixelSizeOf(const QFont& font) {
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    // With no pixel size set, points are converted at 96 dpi, so 12 pt becomes 16 px.
    return font.pointSizeF() * 96.0 / 72.0;
}

} // namespace

HtmlTextView::HtmlTextView(const QString& html, QWidget* parent)
    : HtmlView(parent)
    , m_font(font()) {
    setLoadsPictures(false);
    applyStyle();
    setHtml(html);
}

HtmlTextView::~HtmlTextView() = default;

void HtmlTextView::setBaseFont(const QFont& font) {
    m_font = font;
    setFont(font);
    applyStyle();
    // The font is always applied and the HTML re-set, even when the font has not changed.
    setHtml(html());
}

void HtmlTextView::setTextColor(const QColor& color) {
    // An unchanged colour skips the re-render.
    if (color != m_color) {
        m_color = color;
        applyStyle();
        setHtml(html());
    }
}

void HtmlTextView::setBlockAlignment(Qt::Alignment alignment) {
    if (alignment != m_alignment) {
        m_alignment = alignment;
        applyStyle();
        setHtml(html());
    }
}

void HtmlTextView::applyStyle() {
    HtmlBaseStyle base;
    base.fontFamily = m_font.family();
    base.fontSize = pixelSizeOf(m_font);
    // An invalid colour, which is the default, falls back to the palette's text colour.
    base.color = m_color.isValid() ? m_color : palette().color(QPalette::Text);
    setBaseStyle(base);
    // The alignment is captured as CSS text when the style is applied, so every element gets the
    // same `text-align` until the next `applyStyle`.
    setStyleFunction([align = cssAlignment(m_alignment)](const HtmlElement&) {
        return HtmlStyleMap{{QStringLiteral("text-align"), align}};
    });
}

} // namespace velora
