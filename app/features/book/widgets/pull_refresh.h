#pragma once

#include <QCoroTask>
#include <functional>

namespace velora {

class RefreshScrollArea;

// Runs the load a pull asked for and keeps the area's indicator up until it has ended. A pull
// while one runs is ignored.
void refreshWithIndicator(RefreshScrollArea* area, const std::function<QCoro::Task<void>()>& load);

} // namespace velora
