#pragma once

#include "routes/route_module.h"

namespace velora::dev {

class Answer;
class ApiRequest;
struct ServiceContext;

// Sign-up: a new unverified account with its user detail.
class RegistrationRoutes final : public RouteModule {
public:
    explicit RegistrationRoutes(ServiceContext& context);

    void registerRoutes(Router& router) override;

private:
    Answer registerUser(const ApiRequest& request) const;

    ServiceContext& m_context;
};

} // namespace velora::dev
