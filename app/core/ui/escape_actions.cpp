#include "core/ui/escape_actions.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

namespace velora::EscapeActions {

namespace {
constexpr const char* kBackProperty = "escapeGoesBack";
constexpr const char* kDismissProperty = "escapeDismisses";

// Shown on screen right now, not merely not hidden.
bool showing(const QWidget* widget, const QWidget* page) {
    return widget->isVisibleTo(page) && page->isVisible();
}
} // namespace

void markBack(QAbstractButton* button) {
    button->setProperty(kBackProperty, true);
}

void markDismissible(QWidget* overlay) {
    overlay->setProperty(kDismissProperty, true);
}

bool run(QWidget* page) {
    if (!page) {
        return false;
    }
    const QList<QWidget*> widgets = page->findChildren<QWidget*>();
    // The last match is the innermost (a drawer opened over the page is made after it).
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) {
        QWidget* overlay = *it;
        if (overlay->property(kDismissProperty).toBool() && showing(overlay, page)) {
            return QMetaObject::invokeMethod(overlay, "dismiss");
        }
    }
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) {
        auto* button = qobject_cast<QAbstractButton*>(*it);
        if (button && button->property(kBackProperty).toBool() && showing(button, page) &&
            button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace velora::EscapeActions
