#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <initializer_list>

namespace velora {

// Keeps buttons disabled while the request they started runs, so a second press cannot start
// it again; when the hold ends each button still there is as enabled as it was before.
class ButtonsOnHold {
public:
    explicit ButtonsOnHold(std::initializer_list<QAbstractButton*> buttons)
        : ButtonsOnHold(QList<QAbstractButton*>(buttons)) {}
    explicit ButtonsOnHold(const QList<QAbstractButton*>& buttons) {
        for (QAbstractButton* button : buttons) {
            m_held.append({button, button->isEnabled()});
            button->setEnabled(false);
        }
    }
    ~ButtonsOnHold() {
        for (const Held& held : m_held) {
            if (held.button) {
                held.button->setEnabled(held.wasEnabled);
            }
        }
    }
    ButtonsOnHold(const ButtonsOnHold&) = delete;
    ButtonsOnHold& operator=(const ButtonsOnHold&) = delete;

private:
    struct Held {
        QPointer<QAbstractButton> button;
        bool wasEnabled = true;
    };
    QList<Held> m_held;
};

} // namespace velora
