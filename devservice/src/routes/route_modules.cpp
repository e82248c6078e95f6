/*
 * Builds the list of endpoint modules the service serves, each owned by a unique_ptr in the
 * returned vector. Modules that read or change shared state get the service context, while the IP
 * echo and health modules take nothing. The vector's order is the order in which a caller walking
 * it loads the modules and registers their routes.
 */
#include "routes/route_modules.h"

#include "routes/book_routes.h"
#include "routes/exam_routes.h"
#include "routes/health_routes.h"
#include "routes/ip_echo_routes.h"
#include "routes/major_routes.h"
#include "routes/media_contributor_routes.h"
#include "routes/registration_routes.h"
#include "routes/session_routes.h"
#include "routes/sign_in_routes.h"
#include "routes/user_routes.h"
#include "routes/user_update_routes.h"
#include "routes/whatsapp_gateway_routes.h"

namespace velora::dev {

std::vector<std::unique_ptr<RouteModule>> createRouteModules(ServiceContext& context) {
    std::vector<std::unique_ptr<RouteModule>> modules;
    modules.push_back(std::make_unique<SignInRoutes>(context));
    modules.push_back(std::make_unique<RegistrationRoutes>(context));
    modules.push_back(std::make_unique<SessionRoutes>(context));
    modules.push_back(std::make_unique<WhatsappGatewayRoutes>(context));
    modules.push_back(std::make_unique<MajorRoutes>(context));
    modules.push_back(std::make_unique<UserUpdateRoutes>(context));
    modules.push_back(std::make_unique<MediaContributorRoutes>(context));
    modules.push_back(std::make_unique<ExamRoutes>(context));
    modules.push_back(std::make_unique<UserRoutes>(context));
    modules.push_back(std::make_unique<BookRoutes>(context));
    modules.push_back(std::make_unique<IpEchoRoutes>());
    modules.push_back(std::make_unique<HealthRoutes>());
    return modules;
}

} // namespace velora::dev
