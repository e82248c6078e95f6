#pragma once

#include "routes/route_module.h"

namespace velora::dev {

// GET /health: {"service":"velora_devservice","status":"ok"}, so the run command can tell this
// service from whatever else listens on a port. Outside the API: no key, no envelope.
class HealthRoutes final : public RouteModule {
public:
    static constexpr const char* kServiceName = "velora_devservice";

    void registerRoutes(Router& router) override;
};

} // namespace velora::dev
