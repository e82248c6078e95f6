#pragma once

class QAbstractButton;
class QWidget;

namespace velora {

// What Escape does on a page: it closes an open overlay of the page (a drawer) first, else it
// presses the page's way back. The navigator looks for both in its top page.
namespace EscapeActions {

// Marks `button` as the way back from (or out of) its page.
void markBack(QAbstractButton* button);
// Marks `overlay` as closed by Escape while visible; it must have an invokable `dismiss()`.
void markDismissible(QWidget* overlay);

// Runs the Escape of `page`: answers false when it has nothing to close or go back with.
bool run(QWidget* page);

} // namespace EscapeActions

} // namespace velora
