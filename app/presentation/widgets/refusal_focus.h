#pragma once

class QWidget;

namespace velora {

// After a form's request failed, the keyboard goes back to the field the student is to correct,
// a line's text selected so that typing replaces it. While the request ran the form's buttons
// were disabled, and a disabled button hands the focus on to the next control of the window
// (often the page's back arrow, which the next Enter would press). Nothing happens while the
// field is hidden or a dialog lies over its page.
void returnFocusAfterRefusal(QWidget* field);

} // namespace velora
