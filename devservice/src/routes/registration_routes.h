#pragma once

#include "routes/route_module.h"

namespace velora::dev {

class ApiRequest;
class Reply;
struct ServiceContext;

// Sign-up: a new unverified account with its user detail.
class RegistrationRoutes final : public RouteModule {
public:
    explicit RegistrationRoutes(ServiceContext& context);

    void registerRoutes(Router& router) override;

private:
    Reply registerUser(const ApiRequest& request) const;

    ServiceContext& m_context;
};

} // namespace velora::dev
