#pragma once

#include <QWidget>

namespace velora {

// The rounded card behind a book card, with the focus ring while the card has the focus.
void paintBookCardBox(QWidget& card, qreal radius);

} // namespace velora
