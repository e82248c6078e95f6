#pragma once

#include "routes/route_module.h"

namespace velora::dev {

class ApiRequest;
class Reply;
struct ServiceContext;

// Ending device sessions: one's own (sign-out) and a named one (the device-limit dialog).
class SessionRoutes final : public RouteModule {
public:
    explicit SessionRoutes(ServiceContext& context);

    void registerRoutes(Router& router) override;

private:
    Reply logout(const ApiRequest& request) const;
    Reply deleteToken(const ApiRequest& request) const;

    ServiceContext& m_context;
};

} // namespace velora::dev
