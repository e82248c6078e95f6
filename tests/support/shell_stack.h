#pragma once

#include "core/ui/navigator.h"

#include <QStringList>

namespace velora::test {

// Whether the stack holds the tab shell ("/main") alone, perhaps under the flash-banner pop-up
// it shows once its banners have arrived.
inline bool isTabShellAlone(const Navigator& navigator) {
    const QStringList names = navigator.routeNames();
    return names == QStringList{"/main"} ||
           (names == QStringList({"/main", ""}) && navigator.topKind() == RouteKind::Dialog);
}

} // namespace velora::test
