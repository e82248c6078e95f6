#pragma once

namespace velora {

// Makes the accessibility layer's press and toggle of our own checkable buttons (filter chips,
// tabs) act as a click, so assistive technology gets what a mouse gets: Qt's own answer to a
// toggle only flips the state, which skips what a click does (apply the filter, open the tab).
// Safe to call more than once.
void installAccessibleButtons();

} // namespace velora
