/*
 * Runs HtmlVisibleText::segments on the fragment and joins its pieces with one blank each, so
 * pieces "a" and "b" read "a b".
 */
#include "presentation/widgets/html/html_shown_text.h"

#include "presentation/widgets/html/html_visible_text.h"

namespace velora {

QString HtmlShownText::of(const QString& html, const QString& replacedClass,
                          const QSet<unsigned>& toggledDetails) {
    return HtmlVisibleText::segments(html, replacedClass, toggledDetails).join(QLatin1Char(' '));
}

} // namespace velora
