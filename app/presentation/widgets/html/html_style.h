#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <functional>

class QWidget;

namespace velora {

class HtmlElement;

// CSS declarations of one element: property name -> value text, as written.
using HtmlStyleMap = QMap<QString, QString>;

// The text style a rendering starts from; elements refine it.
struct HtmlBaseStyle {
    QString fontFamily;
    qreal fontSize = 14;  // logical pixels
    qreal lineHeight = 0; // a factor of the font's line spacing; 0 keeps the font's own
    QColor color = Qt::black;
    QColor linkColor = QColor(0x43, 0x61, 0xAD);
};

// Declarations applied to an element over its tag defaults and its own style attribute.
using HtmlStyleFunction = std::function<HtmlStyleMap(const HtmlElement&)>;
// A widget that takes the element's place (the renderer owns it), or null to draw the element.
using HtmlReplacementFunction = std::function<QWidget*(const HtmlElement&)>;

} // namespace velora
