#pragma once

class QWidget;

namespace velora {

class ColorLegend;

// The key of the exam page's question grid: answered, not answered, doubtful.
ColorLegend* examGridLegend(QWidget* parent);

} // namespace velora
