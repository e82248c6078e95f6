#pragma once

#include "routes/route_module.h"

namespace velora::dev {

struct Account;
class ApiRequest;
class Reply;
struct ServiceContext;

// Verifying an account's WhatsApp number with a code (after sign-up, and a change of number).
class WhatsappGatewayRoutes final : public RouteModule {
public:
    explicit WhatsappGatewayRoutes(ServiceContext& context);

    void registerRoutes(Router& router) override;

private:
    Reply sendOtp(const ApiRequest& request) const;
    Reply verifyOtp(const ApiRequest& request) const;

    Account accountFor(const ApiRequest& request) const;
    void refuseNumberOfAnotherAccount(const Account& account, const QString& phone) const;

    ServiceContext& m_context;
};

} // namespace velora::dev
