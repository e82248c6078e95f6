#pragma once

class QAbstractButton;
class QWidget;

namespace velora {

// Enter in a dialog or bottom sheet, as on the desktop: it presses the dialog's button that has
// the keyboard focus, else the dialog's default button. The modal barrier asks for it.
namespace DialogDefaultButton {

// Marks `button` as what Enter presses in its dialog.
void mark(QAbstractButton* button);
// The enabled, shown button Enter presses in `body` now; null when there is none.
QAbstractButton* target(const QWidget* body);
// Presses `target(body)`; false when there was nothing to press.
bool press(const QWidget* body);

} // namespace DialogDefaultButton

} // namespace velora
