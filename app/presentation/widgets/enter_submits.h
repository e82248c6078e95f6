#pragma once

class QAbstractButton;
class QWidget;

namespace velora {

// Enter (Return or the keypad's Enter) in any single-line text field inside `form` presses
// `button`, as a click would; nothing while the button is disabled or hidden. Call it once the
// form's fields exist, once per form.
void submitOnEnter(QWidget* form, QAbstractButton* button);

} // namespace velora
