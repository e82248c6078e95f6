/*
 * Works out whether an element is displayed and what visibility it sets. Three sources are weighed
 * from weakest to strongest: the hidden attribute, the style sheet and the inline style
 * declarations. The two-argument of() parses the inline style only when it mentions either
 * property. ofCell() also folds in the table rows and row groups around a cell. isVisible() turns
 * an inherited visibility into the parent's.
 */
#include "presentation/widgets/html/html_element_display.h"

#include "presentation/widgets/html/css_values.h"
#include "presentation/widgets/html/html_element.h"
#include "presentation/widgets/html/html_style_sheet.h"

#include <gumbo.h>

namespace velora {

namespace {

// Function-local statics build each property name once, and every lookup reuses it.
const QString& displayName() {
    static const QString name = QStringLiteral("display");
    return name;
}

const QString& visibilityName() {
    static const QString name = QStringLiteral("visibility");
    return name;
}

} // namespace

HtmlElementDisplay::Result HtmlElementDisplay::of(const HtmlElement& element,
                                                  const HtmlStyleSheet& sheet,
                                                  const HtmlStyleMap& inlineDeclarations) {
    const bool hiddenAttribute =
        gumbo_get_attribute(&element.node()->v.element.attributes, "hidden") != nullptr;
    // The hidden attribute only sets the starting value. A sheet display replaces it through
    // value()'s default, and an inline display replaces both.
    QString display = hiddenAttribute ? QStringLiteral("none") : QString();
    QString visibility;
    if (!sheet.isEmpty()) {
        const HtmlStyleMap fromSheet = sheet.declarationsFor(element);
        display = fromSheet.value(displayName(), display);
        visibility = fromSheet.value(visibilityName());
    }
    if (const auto found = inlineDeclarations.constFind(displayName());
        found != inlineDeclarations.cend()) {
        display = found.value().trimmed().toLower();
    }
    if (const auto found = inlineDeclarations.constFind(visibilityName());
        found != inlineDeclarations.cend()) {
        visibility = found.value().trimmed().toLower();
    }
    Result result;
    // Any display except "none" counts as displayed, including an empty value.
    result.displayed = display != QLatin1String("none");
    // Both "hidden" and "collapse" hide the element. Any other value, including none at all,
    // leaves visibility at Result's default.
    if (visibility == QLatin1String("hidden") || visibility == QLatin1String("collapse")) {
        result.visibility = Visibility::Hidden;
    } else if (visibility == QLatin1String("visible")) {
        result.visibility = Visibility::Visible;
    }
    return result;
}

HtmlElementDisplay::Result HtmlElementDisplay::of(const HtmlElement& element,
                                                  const HtmlStyleSheet& sheet) {
    const GumboAttribute* style =
        gumbo_get_attribute(&element.node()->v.element.attributes, "style");
    // The lower-cased copy serves only the cheap substring test. Parsing uses the attribute as
    // written.
    const QByteArray written = style ? QByteArray(style->value).toLower() : QByteArray();
    // Most style attributes set neither property; those are not parsed at all.
    if (!written.contains("display") && !written.contains("visibility")) {
        return of(element, sheet, HtmlStyleMap());
    }
    return of(element, sheet, CssValues::parseDeclarations(QString::fromUtf8(style->value)));
}

HtmlElementDisplay::Result
HtmlElementDisplay::ofCell(const GumboInternalNode* cell,
                           const std::function<Result(const HtmlElement&)>& of) {
    Result result = of(HtmlElement(cell));
    // Climbs from the cell through tr, tbody, thead and tfoot. It stops at the first ancestor that
    // is anything else, at a non-element, or once something hides the cell. Each ancestor's
    // displayed replaces the result. The nearest explicit visibility wins: a cell set to inherit,
    // inside a hidden tr, inside a visible tbody, ends up hidden.
    for (const GumboNode* outer = cell->parent; result.displayed && outer; outer = outer->parent) {
        if (outer->type != GUMBO_NODE_ELEMENT) {
            break;
        }
        const GumboTag tag = outer->v.element.tag;
        if (tag != GUMBO_TAG_TR && tag != GUMBO_TAG_TBODY && tag != GUMBO_TAG_THEAD &&
            tag != GUMBO_TAG_TFOOT) {
            break;
        }
        const Result around = of(HtmlElement(outer));
        result.displayed = around.displayed;
        if (result.visibility == Visibility::Inherited) {
            result.visibility = around.visibility;
        }
    }
    return result;
}

// An explicit Visible or Hidden decides the answer directly, and Inherited falls through to the
// parent's visibility.
bool HtmlElementDisplay::isVisible(const Result& result, bool parentVisible) {
    switch (result.visibility) {
    case Visibility::Visible:
        return true;
    case Visibility::Hidden:
        return false;
    case Visibility::Inherited:
        break;
    }
    return parentVisible;
}

} // namespace velora
