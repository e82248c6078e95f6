/*
 * Maps route names to functions that make each page's widget. The table is a QList held in a
 * function-local static and built on first use. build() searches it by name, and the first match
 * wins, so a later entry with the same name is never used. Routes that need a record take it out
 * of the std::any argument through AppRoutes::argumentAs. When it is missing or of another type,
 * they return a RouteErrorPage with the route's own text.
 */
#include "route_table.h"

#include "core/diagnostics/log_categories.h"
#include "core/routes/route_pages.h"
#include "data/models/book_model.h"
#include "data/models/contributor_model.h"
#include "data/models/exam_submission_model.h"
#include "data/models/notification_model.h"
#include "data/models/user_model.h"
#include "features/auth/views/auth_view.h"
#include "features/book/all_book/views/all_book_view.h"
#include "features/book/book_category/views/book_category_search_view.h"
#include "features/book/book_category/views/book_category_view.h"
#include "features/book/book_content/views/book_content_view.h"
#include "features/book/book_table/views/table_of_contents_view.h"
#include "features/book/main_book/views/main_book_view.h"
#include "features/contributor/views/contributor_details_view.h"
#include "features/contributor/views/contributor_search_view.h"
#include "features/contributor/views/contributor_see_all_veiw.h"
#include "features/exam/cbt/views/cbt_view.h"
#include "features/exam/exam_list/views/main_exam_view.h"
#include "features/exam/history/views/cbt_history_view.h"
#include "features/main/views/main_view.h"
#include "features/notification/views/notification_detail_view.h"
#include "features/notification/views/notification_view.h"
#include "features/onboarding/views/onboarding_view.h"
#include "features/profile/bug_report/views/bug_report_view.h"
#include "features/profile/change_password/views/change_password_view.h"
#include "features/profile/change_whatsapp_number/views/change_whatsapp_number_view.h"
#include "features/profile/edit_profile/views/edit_profile_view.h"
#include "features/profile/privacy_policy/views/privacy_policy_view.h"
#include "features/profile/term_and_condition/views/term_and_condition_view.h"
#include "features/search/views/search_view.h"
#include "splash/splash_view.h"

#include <QDebug>

namespace velora {

namespace {

// Ignores the settings and needs a default-constructible page. The widget is made with no parent,
// so whoever gets it from build() owns it.
template <typename Page> RouteTable::Builder page() {
    return [](const RouteSettings&) -> QWidget* { return new Page; };
}

// A route whose page needs a record of type Arg; anything else shows the error text.
template <typename Arg>
RouteTable::Builder withRecord(QString errorText, std::function<QWidget*(const Arg&)> build) {
    // errorText and build are captured by value, so the builder stays usable after withRecord
    // returns. A null from argumentAs, for an empty argument or one of another type, leads to the
    // error page.
    return [errorText, build](const RouteSettings& settings) -> QWidget* {
        if (const Arg* record = AppRoutes::argumentAs<Arg>(settings.argument)) {
            return build(*record);
        }
        return new RouteErrorPage(errorText);
    };
}

// kUserMissing is shared by the three profile routes that take a UserModel, and kBookMissing by
// bookTable and the reader.
const QString kUserMissing = QStringLiteral("Error: Data user tidak ditemukan.");
const QString kBookMissing = QStringLiteral("Error: Material tidak ditemukan.");

// The reader takes a book, or a map whose "book" holds one; anything else counts as missing.
RouteTable::Builder reader() {
    // Unlike withRecord, this accepts two argument shapes, both through bookArgument.
    return [](const RouteSettings& settings) -> QWidget* {
        if (const BookModel* book = RouteTable::bookArgument(settings.argument)) {
            return new BookContentView(*book);
        }
        return new RouteErrorPage(kBookMissing);
    };
}

// The order here is the order routes() returns and the order build() searches.
QList<RouteTable::Route> buildTable() {
    return {
        {AppRoutes::splash, page<SplashView>()},
        {AppRoutes::main, page<MainView>()},
        {AppRoutes::onboarding, page<OnboardingView>()},
        {AppRoutes::auth, [](const RouteSettings&) -> QWidget* { return new AuthView(0); }},
        {AppRoutes::notification, page<NotificationView>()},
        {AppRoutes::notificationDetail,
         withRecord<NotificationModel>(QStringLiteral("Error: Notifikasi tidak ditemukan."),
                                       [](const NotificationModel& notification) -> QWidget* {
                                           return new NotificationDetailView(notification);
                                       })},
        {AppRoutes::search, page<SearchView>()},
        {AppRoutes::book, page<MainBookView>()},
        {AppRoutes::bookCategory, page<BookCategoryView>()},
        {AppRoutes::bookCategorySearch, page<BookCategorySearchView>()},
        // The page itself says when its map holds no category.
        {AppRoutes::bookCategoryDetail,
         [](const RouteSettings& settings) -> QWidget* {
             return new AllBookView(AllBookView::categoryArgument(settings.argument));
         }},
        {AppRoutes::bookTable, withRecord<BookModel>(kBookMissing,
                                                     [](const BookModel& book) -> QWidget* {
                                                         return new TableOfContentsView(book);
                                                     })},
        {AppRoutes::bookContent, reader()},
        {AppRoutes::exam, page<MainExamView>()},
        {AppRoutes::examCbt, page<CbtView>()},
        {AppRoutes::contributorDetails,
         withRecord<ContributorModel>(QStringLiteral("Error: Kontributor tidak ditemukan."),
                                      [](const ContributorModel& contributor) -> QWidget* {
                                          return new ContributorDetailsView(contributor);
                                      })},
        {AppRoutes::contributorSearch, page<ContributorSearchView>()},
        {AppRoutes::contributorAll, page<ContributorSeeAllVeiw>()},
        {AppRoutes::examCbtHistory,
         withRecord<ExamSubmissionModel>(QStringLiteral("Error: Riwayat ujian tidak ditemukan."),
                                         [](const ExamSubmissionModel& submission) -> QWidget* {
                                             return new CbtHistoryView(submission);
                                         })},
        {AppRoutes::profileEdit, withRecord<UserModel>(kUserMissing,
                                                       [](const UserModel& user) -> QWidget* {
                                                           return new EditProfileView(user);
                                                       })},
        {AppRoutes::profileTerm, page<TermAndConditionView>()},
        {AppRoutes::profilePrivacy, page<PrivacyPolicyView>()},
        {AppRoutes::profileChangePass, withRecord<UserModel>(kUserMissing,
                                                             [](const UserModel& user) -> QWidget* {
                                                                 return new ChangePasswordView(
                                                                     user);
                                                             })},
        {AppRoutes::profileBugReport, withRecord<UserModel>(kUserMissing,
                                                            [](const UserModel& user) -> QWidget* {
                                                                return new BugReportView(user);
                                                            })},
        {AppRoutes::profileChangeNoWA, page<ChangeWhatsappNumberView>()},
    };
}

} // namespace

// The static local is built once, with initialisation made thread-safe by the language, and lives
// for the rest of the program.
const QList<RouteTable::Route>& RouteTable::routes() {
    static const QList<Route> table = buildTable();
    return table;
}

// Tries a BookModel directly first, then a map's "book" entry. A map without that key, or whose
// "book" holds another type, gives null. So does any other argument.
const BookModel* RouteTable::bookArgument(const std::any& argument) {
    if (const BookModel* book = AppRoutes::argumentAs<BookModel>(argument)) {
        return book;
    }
    if (const AppRoutes::ArgumentMap* map =
            AppRoutes::argumentAs<AppRoutes::ArgumentMap>(argument)) {
        const auto found = map->find(QStringLiteral("book"));
        if (found != map->end()) {
            return AppRoutes::argumentAs<BookModel>(found.value());
        }
    }
    return nullptr;
}

// Matches names by exact string comparison. An unknown name still gets a page, never null from
// this path.
QWidget* RouteTable::build(const RouteSettings& settings) {
    for (const Route& route : routes()) {
        if (route.name == settings.name) {
            return route.build(settings);
        }
    }
    // noquote() logs the route name without surrounding quotes.
    qCWarning(lcUi).noquote() << "No page for route" << settings.name;
    return new PageNotAvailableView;
}

} // namespace velora
