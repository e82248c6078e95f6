#pragma once

#include "routes/route_module.h"

#include <memory>
#include <vector>

namespace velora::dev {

struct ServiceContext;

// Every endpoint group the service serves.
std::vector<std::unique_ptr<RouteModule>> createRouteModules(ServiceContext& context);

} // namespace velora::dev
