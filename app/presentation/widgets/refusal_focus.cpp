/*
 * Sends the keyboard back to a form field after a refused request, unless the field is hidden or
 * outside the navigator's top entry.
 */
#include "presentation/widgets/refusal_focus.h"

#include "core/ui/navigator.h"

#include <QLineEdit>
#include <QWidget>

namespace velora {

void returnFocusAfterRefusal(QWidget* field) {
    if (!field || !field->isVisible()) {
        return;
    }
    const Navigator* navigator = Navigator::of(field);
    const QWidget* top = navigator ? navigator->topEntry() : nullptr;
    if (top && !top->isAncestorOf(field)) {
        return;
    }
    QWidget* target = field;
    // Follows focus proxies to the widget that really takes the focus.
    while (target->focusProxy()) {
        target = target->focusProxy();
    }
    target->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        line->selectAll();
    }
}

} // namespace velora
