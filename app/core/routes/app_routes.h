#pragma once

#include "core/ui/navigator.h"

#include <QMap>
#include <QString>
#include <any>

namespace velora {

// The route names and how a page reads its argument. The table from name to page is built
// above the features, by the application root.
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

    // A route argument made of named values ({"book": BookModel}, {"exam": ExamModel}).
    using ArgumentMap = QMap<QString, std::any>;

    // The argument as a T, when it is one.
    template <typename T> static const T* argumentAs(const std::any& argument) {
        return std::any_cast<T>(&argument);
    }
};

} // namespace velora
