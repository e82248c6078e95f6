#pragma once

#include "routes/route_module.h"

namespace velora::dev {

// GET /ip: the caller's address as plain text without a newline, for the client's IP-echo
// setting. Outside the API: no key, no envelope.
class IpEchoRoutes final : public RouteModule {
public:
    void registerRoutes(Router& router) override;
};

} // namespace velora::dev
