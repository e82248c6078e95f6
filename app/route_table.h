#pragma once

#include "core/routes/app_routes.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <any>
#include <functional>

namespace velora {

struct BookModel;

// The one table from route name to page. A page that needs a record gets it as the route's
// argument; a missing or wrong argument shows an error page with the route's text.
class RouteTable {
public:
    using Builder = std::function<QWidget*(const RouteSettings&)>;
    struct Route {
        QString name;
        Builder build;
    };

    // The table in its fixed order, built at first use.
    static const QList<Route>& routes();

    // The page for a route; a name not in the table gets the not-available page (and a log line).
    static QWidget* build(const RouteSettings& settings);

    // The book of the reader's argument: a book, or a map whose "book" holds one.
    static const BookModel* bookArgument(const std::any& argument);
};

} // namespace velora
