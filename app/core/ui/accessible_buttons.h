#pragma once

namespace velora {

// Makes the accessibility layer's press and toggle of our own buttons and of every check box act
// as a click, so assistive technology gets what a mouse gets: for a checkable button (a filter
// chip, a tab, a switch, a check box) Qt offers only a toggle that flips the state, which skips
// what a click does (apply the filter, open the tab, tell the screen). Safe to call more than
// once.
void installAccessibleButtons();

} // namespace velora
