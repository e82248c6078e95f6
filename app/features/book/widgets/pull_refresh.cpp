/*
 * Runs a pull's load without waiting for it, and clears the area's refreshing flag once the load
 * returns or throws, unless the area is gone by then.
 */
#include "features/book/widgets/pull_refresh.h"

#include "core/async/fire_and_forget.h"
#include "presentation/widgets/refresh_scroll_area.h"

#include <QPointer>

namespace velora {

namespace {

QCoro::Task<void> runWhileShown(QPointer<RefreshScrollArea> area, QCoro::Task<void> load) {
    try {
        co_await std::move(load);
    } catch (...) {
        if (area) {
            area->setRefreshing(false);
        }
        throw;
    }
    if (area) {
        area->setRefreshing(false);
    }
}

} // namespace

void refreshWithIndicator(RefreshScrollArea* area, const std::function<QCoro::Task<void>()>& load) {
    if (!area || area->isRefreshing()) {
        return;
    }
    // The flag is set before the load starts, so a second pull during the load returns at the
    // check above.
    area->setRefreshing(true);
    fireAndForget(runWhileShown(QPointer<RefreshScrollArea>(area), load()));
}

} // namespace velora
