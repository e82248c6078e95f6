/*
 * Connects each line edit found under the form at call time to a click on the button. Fields added
 * later are not connected, and a second call connects every field twice.
 */
#include "presentation/widgets/enter_submits.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>

namespace velora {

void submitOnEnter(QWidget* form, QAbstractButton* button) {
    if (!form || !button) {
        return;
    }
    QPointer<QAbstractButton> target(button);
    for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
        QObject::connect(field, &QLineEdit::returnPressed, button, [target]() {
            // Enabled and visible are checked at each press, not when connecting.
            if (target && target->isEnabled() && target->isVisible()) {
                target->click();
            }
        });
    }
}

} // namespace velora
