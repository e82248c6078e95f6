#pragma once

#include "presentation/widgets/html/html_style.h"

#include <QColor>
#include <QString>
#include <array>
#include <optional>

namespace velora {

// Reads the few CSS value forms the renderer honours. Anything it cannot read is "none", so a
// broken declaration is ignored rather than guessed at.
class CssValues {
public:
    // A style attribute as a browser reads it: declarations split at ";", each at its first ":",
    // names lower-cased and trimmed, "!important" dropped. Later declarations win.
    static HtmlStyleMap parseDeclarations(const QString& styleAttribute);

    // A length in logical pixels: px, pt, em (of `fontSize`), rem (of `rootFontSize`), % (of
    // `percentBase`) or a bare 0. Negative lengths are refused.
    static std::optional<qreal> length(const QString& text, qreal fontSize, qreal rootFontSize,
                                       qreal percentBase = 0);

    // #rgb, #rrggbb, rgb(), rgba() and colour names; "transparent" is a transparent colour.
    static std::optional<QColor> color(const QString& text);

    // The four sides (top, right, bottom, left) of a 1-4 value shorthand such as "10px 0".
    static std::optional<std::array<QString, 4>> sides(const QString& text);
};

} // namespace velora
