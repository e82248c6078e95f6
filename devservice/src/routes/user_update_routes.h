#pragma once

#include "routes/route_module.h"

namespace velora::dev {

class ApiRequest;
class Reply;
struct ServiceContext;

// The user update of the major page: major, role and verified status as a multipart form.
class UserUpdateRoutes final : public RouteModule {
public:
    explicit UserUpdateRoutes(ServiceContext& context);

    void registerRoutes(Router& router) override;

private:
    Reply updateUser(const ApiRequest& request) const;

    ServiceContext& m_context;
};

} // namespace velora::dev
