#pragma once

#include <QString>

namespace velora::dev {

class Router;

// One group of endpoints. A new group is a new module added to createRouteModules().
class RouteModule {
public:
    virtual ~RouteModule() = default;

    // Loads the module's demo data and registers its stores with the state file. A false
    // result stops the start with `error`.
    virtual bool load(QString* error) {
        Q_UNUSED(error);
        return true;
    }
    virtual void registerRoutes(Router& router) = 0;
};

} // namespace velora::dev
