#pragma once

class QKeyEvent;
class QWidget;

namespace velora {

// PageUp and PageDown that no control took scroll the page: the scroll area around the focus,
// else the largest one of the page that can scroll. Scroll areas take no focus of their own, so
// without this a page of text could not be read from the keyboard.
namespace PageScrollKeys {

// Scrolls `page` a screen up or down for `event`; answers false when the key is not PageUp or
// PageDown or nothing in `page` can scroll.
bool run(QWidget* page, QKeyEvent* event);

} // namespace PageScrollKeys

} // namespace velora
