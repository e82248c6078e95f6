/*
 * Picks what Enter presses in a dialog body. The focused button wins if it lies in the body and
 * can be pressed; otherwise the first marked, pressable button among the body's descendants is
 * used. press() clicks it.
 */
#include "core/ui/dialog_default_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QVariant>

namespace velora::DialogDefaultButton {

namespace {
constexpr const char* kDefaultProperty = "dialogDefaultButton";

bool pressable(const QAbstractButton* button, const QWidget* body) {
    // isVisibleTo(body) judges visibility relative to the body, so a button counts even while the
    // body itself is not yet shown.
    return button && button->isEnabled() && button->isVisibleTo(body);
}
} // namespace

void mark(QAbstractButton* button) {
    button->setProperty(kDefaultProperty, true);
}

QAbstractButton* target(const QWidget* body) {
    if (!body) {
        return nullptr;
    }
    auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (focused && body->isAncestorOf(focused) && pressable(focused, body)) {
        return focused;
    }
    for (QAbstractButton* button : body->findChildren<QAbstractButton*>()) {
        if (button->property(kDefaultProperty).toBool() && pressable(button, body)) {
            return button;
        }
    }
    return nullptr;
}

bool press(const QWidget* body) {
    QAbstractButton* button = target(body);
    if (!button) {
        return false;
    }
    button->click();
    return true;
}

} // namespace velora::DialogDefaultButton
