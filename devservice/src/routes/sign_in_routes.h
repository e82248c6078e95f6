#pragma once

#include "auth/device_sign_in.h"
#include "routes/route_module.h"

namespace velora::dev {

class Answer;
class ApiRequest;
class Reply;
struct ServiceContext;

// E-mail sign-in and the WhatsApp code sign-in (also used by the forgotten-password flow).
class SignInRoutes final : public RouteModule {
public:
    explicit SignInRoutes(ServiceContext& context);

    void registerRoutes(Router& router) override;

private:
    Answer loginWithEmail(const ApiRequest& request) const;
    Reply sendWhatsappCode(const ApiRequest& request) const;
    Reply verifyWhatsappCode(const ApiRequest& request) const;

    ServiceContext& m_context;
    DeviceSignIn m_signIn;
};

} // namespace velora::dev
