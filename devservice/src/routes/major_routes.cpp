/*
 * Serves the catalogue's active major records at GET /major/list, added through addPublic so that
 * no sign-in is needed.
 */
#include "routes/major_routes.h"

#include "core/service_context.h"
#include "http/router.h"
#include "majors/major_catalogue.h"

namespace velora::dev {

MajorRoutes::MajorRoutes(ServiceContext& context)
    : m_context(context) {}

void MajorRoutes::registerRoutes(Router& router) {
    router.addPublic(Router::Method::Get, QStringLiteral("/major/list"), [this](const ApiRequest&) {
        return Reply::ok(m_context.majors.activeRecords());
    });
}

} // namespace velora::dev
