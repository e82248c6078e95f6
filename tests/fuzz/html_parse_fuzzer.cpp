// Feeds arbitrary bytes through the renderer's parse step: the input bound, the HTML5 parser,
// and for every element its written-out form, tag defaults and computed style.
#include "presentation/widgets/html/css_values.h"
#include "presentation/widgets/html/html_computed_style.h"
#include "presentation/widgets/html/html_document_tree.h"
#include "presentation/widgets/html/html_tag_defaults.h"

#include <QString>
#include <cstddef>
#include <cstdint>

using namespace velora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString html =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const HtmlDocumentTree tree(html);
    const HtmlComputedStyle root = HtmlComputedStyle::root(HtmlBaseStyle{});
    for (const HtmlElement& element : tree.elements()) {
        HtmlStyleMap declarations =
            HtmlComputedStyle::expandShorthands(HtmlTagDefaults::declarations(element, Qt::blue));
        if (const auto style = element.attribute(QStringLiteral("style"))) {
            declarations.insert(
                HtmlComputedStyle::expandShorthands(CssValues::parseDeclarations(*style)));
        }
        const HtmlComputedStyle computed = root.child(declarations, false);
        (void)computed.charFormat(root.font());
        (void)element.outerHtml().size();
        (void)element.classes();
    }
    return 0;
}
