#pragma once

#include <QAccessible>

class QWidget;

namespace velora {

// Tells assistive technology what a widget of ours is when its class does not: the layer of a
// dialog or bottom sheet is a Dialog, the snack bar an AlertMessage, so a screen reader
// announces them when they appear. Call right after creating the widget, before anything asks
// for its accessible interface.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace velora
