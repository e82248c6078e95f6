#pragma once

#include "core/ui/navigator.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>
#include <any>
#include <functional>
#include <optional>

namespace velora {

struct BookModel;

// The one table from route name to page. A page that needs a record gets it as the route's
// argument; a missing or wrong argument shows an error page with the route's text.
class AppRoutes {
public:
    static inline const QString splash = QStringLiteral("/");
    static inline const QString main = QStringLiteral("/main");
    static inline const QString onboarding = QStringLiteral("/onboarding");
    static inline const QString auth = QStringLiteral("/auth");
    static inline const QString notification = QStringLiteral("/notification");
    static inline const QString notificationDetail = QStringLiteral("/notification/detail");
    static inline const QString search = QStringLiteral("/search");
    static inline const QString book = QStringLiteral("/book");
    static inline const QString bookCategory = QStringLiteral("/book/category");
    static inline const QString bookCategorySearch = QStringLiteral("/book/category/search");
    static inline const QString bookCategoryDetail = QStringLiteral("/book/category/detail");
    static inline const QString bookTable = QStringLiteral("/book/table");
    static inline const QString bookContent = QStringLiteral("/book/content");
    static inline const QString exam = QStringLiteral("/exam");
    static inline const QString examCbt = QStringLiteral("/exam/cbt");
    static inline const QString contributorDetails = QStringLiteral("/contributor/details");
    static inline const QString contributorSearch = QStringLiteral("/contributor/search");
    static inline const QString contributorAll = QStringLiteral("/contributor/all");
    static inline const QString examCbtHistory = QStringLiteral("/exam/cbt/history");
    static inline const QString profileEdit = QStringLiteral("/profile/edit");
    static inline const QString profileTerm = QStringLiteral("/profile/term");
    static inline const QString profilePrivacy = QStringLiteral("/profile/privacy");
    static inline const QString profileChangePass = QStringLiteral("/profile/changePass");
    static inline const QString profileBugReport = QStringLiteral("/profile/bugReport");
    static inline const QString profileChangeNoWA = QStringLiteral("/profile/changeNoWA");

    using Builder = std::function<QWidget*(const RouteSettings&)>;
    // A route argument made of named values ({"book": BookModel}, {"exam": ExamModel}).
    using ArgumentMap = QMap<QString, std::any>;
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

    // The argument as a T, when it is one.
    template <typename T> static const T* argumentAs(const std::any& argument) {
        return std::any_cast<T>(&argument);
    }
};

} // namespace velora
