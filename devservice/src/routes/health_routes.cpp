#include "routes/health_routes.h"

#include "http/router.h"

namespace velora::dev {

void HealthRoutes::registerRoutes(Router& router) {
    router.addOutsideApi(Router::Method::Get, QStringLiteral("/health"), [](const ApiRequest&) {
        // Compact and in this key order, so a shell script can match it as text.
        return Reply::content("application/json",
                              QByteArray(R"({"service":")") + kServiceName + R"(","status":"ok"})");
    });
}

} // namespace velora::dev
