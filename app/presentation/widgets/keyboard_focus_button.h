#pragma once

#include <QAbstractButton>

namespace velora {

// A button that paints itself and marks its focus only when the keyboard brought it there, not
// after a click or when a page hands out its first focus.
class KeyboardFocusButton : public QAbstractButton {
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;

protected:
    bool hasKeyboardFocus() const { return m_keyboardFocus && hasFocus(); }

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_keyboardFocus = false;
};

} // namespace velora
