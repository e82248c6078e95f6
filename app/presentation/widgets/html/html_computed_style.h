#pragma once

#include "presentation/widgets/html/html_style.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <array>
#include <optional>

namespace velora {

// The style of one element after its declarations are applied over what it inherits.
struct HtmlComputedStyle {
    enum Side { Top, Right, Bottom, Left };

    // Inherited by the element's content.
    QString fontFamily;
    qreal fontSize = 14;
    QFont::Weight weight = QFont::Normal;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;
    std::optional<QColor> textBackground; // of inline elements, painted behind their text
    Qt::Alignment alignment = Qt::AlignLeft;
    qreal lineHeightFactor = 0; // 0: the font's own spacing
    qreal lineHeightPixels = 0; // a fixed line height when set
    QString listStyleType;
    bool preformatted = false;
    QTextCharFormat::VerticalAlignment verticalAlignment = QTextCharFormat::AlignNormal;
    qreal rootFontSize = 14;
    QString anchorHref;  // inside a link; links are shown, never followed
    bool visible = true; // false under visibility: hidden; the text takes no room then

    // The element's own box.
    std::array<qreal, 4> margin{};
    std::array<qreal, 4> padding{};
    std::optional<QColor> background;
    qreal borderWidth = 0;
    QColor borderColor = Qt::black;
    bool borderCollapse = false;
    std::optional<qreal> widthPercent;
    std::optional<qreal> widthPixels;
    std::optional<qreal> heightPixels;

    static HtmlComputedStyle root(const HtmlBaseStyle& base);
    // The style of a child element with `declarations` (shorthands already expanded).
    HtmlComputedStyle child(const HtmlStyleMap& declarations, bool isInline) const;

    // Splits margin, padding and border shorthands into their longhands.
    static HtmlStyleMap expandShorthands(const HtmlStyleMap& declarations);

    QTextCharFormat charFormat() const;
    // A block's line height and alignment; margins are the builder's.
    void applyTo(QTextBlockFormat& format) const;

    // Every field equal: the same child styles and the same character format.
    bool operator==(const HtmlComputedStyle&) const = default;
};

} // namespace velora
