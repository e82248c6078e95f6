/*
 * Records on focus-in whether Tab, Backtab or a shortcut brought the focus, clears that on
 * focus-out, and repaints both times so the focus mark follows.
 */
#include "presentation/widgets/keyboard_focus_button.h"

#include <QFocusEvent>

namespace velora {

void KeyboardFocusButton::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                      reason == Qt::ShortcutFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void KeyboardFocusButton::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

} // namespace velora
