#pragma once

#include "routes/route_module.h"

namespace velora::dev {

struct ServiceContext;

// The list of study programmes; public, since the client loads it before anyone signs in.
class MajorRoutes final : public RouteModule {
public:
    explicit MajorRoutes(ServiceContext& context);

    void registerRoutes(Router& router) override;

private:
    ServiceContext& m_context;
};

} // namespace velora::dev
