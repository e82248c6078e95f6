#pragma once

class QWidget;

namespace velora {

class ColorLegend;

// The key under the review's question grid.
ColorLegend* historyGridLegend(QWidget* parent);

} // namespace velora
