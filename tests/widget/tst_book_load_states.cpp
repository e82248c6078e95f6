/*
 * Parametrised widget test that runs three book pages (the book tab, the category list and the
 * books of one category) through four load outcomes each. A BookPagesFixture signs in with its
 * traffic sent through a FaultProxy, so 503 answers can be injected for a chosen path. shownOn
 * reads any of the three pages into the same Shown record, which lets one set of checks serve
 * every page; open picks the route and reload re-fetches the list that page depends on. Every row
 * builds a new fixture and cleanup drops it, so proxy rules and shaped demo data never carry into
 * the next row. A separate test checks that a failed category reload leaves the book tab's rows
 * and the books load state alone.
 */
#include "core/routes/app_routes.h"
#include "features/book/all_book/views/all_book_view.h"
#include "features/book/book_category/views/book_category_view.h"
#include "features/book/main_book/views/main_book_view.h"
#include "features/book/widgets/centred_message.h"
#include "features/book/widgets/paged_card_grid.h"
#include "features/book/widgets/paged_grid_body.h"
#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/refresh_failed_bar.h"
#include "presentation/widgets/retry_message_view.h"
#include "support/await_task.h"
#include "support/book_pages_fixture.h"
#include "support/ui_driving.h"

#include <QPushButton>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

// Page chooses which screen opens and which endpoint pathOf faults; Case chooses how the demo data
// is shaped and when the outage is injected.
enum class Page { BookTab, Categories, BooksOfCategory };
enum class Case { FirstLoadFails, ReloadFails, LoadedEmpty, LoadedRows };

// Body sent with every injected 503 answer.
const QByteArray kOutage = R"({"message":"sedang perbaikan"})";

// What a book page shows, read the same way for each page.
struct Shown {
    // True only when real content is on screen: for the book tab a sections view exists, and for
    // grid pages the grid is the shown body and holds at least one card.
    bool rows = false;
    // Stays empty unless an empty-state message is shown, so the checks use isEmpty to mean "not
    // the empty state".
    QString emptyText;
    // Null when the page shows no failure view; the checks test it as a flag before reading its
    // text.
    RetryMessageView* failure = nullptr;
    // Read in every case; the reload checks call isVisible on it, so the pages are expected to
    // keep a bar even when it is hidden.
    RefreshFailedBar* reloadFailed = nullptr;
};

// The book tab is checked first because it has no PagedGridBody. The other two pages are read
// through their body, and only these three page types are expected here.
Shown shownOn(QWidget* page) {
    Shown shown;
    if (auto* tab = qobject_cast<MainBookView*>(page)) {
        shown.rows = tab->sectionsView() != nullptr;
        shown.failure = tab->failureView();
        if (auto* empty = firstVisible<EmptyStateView>(tab)) {
            shown.emptyText = empty->text();
        }
        shown.reloadFailed = tab->refreshFailedBar();
        return shown;
    }
    PagedGridBody* body = nullptr;
    if (auto* categories = qobject_cast<BookCategoryView*>(page)) {
        body = categories->body();
    } else if (auto* books = qobject_cast<AllBookView*>(page)) {
        body = books->body();
    }
    // A grid that has been swapped out for a message or a failure view reads as no rows, even if
    // it still holds cards.
    shown.rows = body->shownBody() == body->grid() && !body->grid()->shownCards().isEmpty();
    shown.failure = body->failureView();
    // Empty text is read only when the shown body is a CentredMessage; any other body leaves it
    // empty.
    if (auto* message = qobject_cast<CentredMessage*>(body->shownBody())) {
        shown.emptyText = message->text();
    }
    shown.reloadFailed = body->refreshFailedBar();
    return shown;
}

} // namespace

Q_DECLARE_METATYPE(Page)
Q_DECLARE_METATYPE(Case)

// The book tab, the categories page and the books of a category each tell their own load's
// states apart: loading, failed with "Coba Lagi", truly empty, and rows kept when a reload
// fails. "Coba Lagi" brings the rows back once the service answers.
class BookLoadStatesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BookPagesFixture> fixture;

    // Only valid after a test has created the fixture.
    BookProvider& books() { return fixture->books(); }

    // The book tab and the books of a category both depend on the books-by-major path, so they
    // share one fault pattern.
    static QString pathOf(Page page) {
        return page == Page::Categories ? QStringLiteral("/api/book-category/getAll")
                                        : QStringLiteral("/api/book/findByMajorId/*");
    }

    // Returns the loaded category with this id, or else one built from the id under major "1". For
    // example, after FirstLoadFails resets the book data, "1" is not among the loaded categories,
    // so the built one is passed to the detail route.
    static BookCategoryModel firstCategory(const BookProvider& books, const QString& id) {
        for (const BookCategoryModel& category : books.bookCategories()) {
            if (category.bookCategoryId == id) {
                return category;
            }
        }
        BookCategoryModel missing;
        missing.bookCategoryId = id;
        missing.bookCategoryName = QStringLiteral("Kosong");
        missing.majorId = QStringLiteral("1");
        return missing;
    }

    // BooksOfCategory breaks out of the switch because its route needs an argument map carrying
    // the category under "category".
    QWidget* open(Page page, const QString& categoryId) {
        switch (page) {
        case Page::BookTab:
            return fixture->open<MainBookView>(AppRoutes::book);
        case Page::Categories:
            return fixture->open<BookCategoryView>(AppRoutes::bookCategory);
        case Page::BooksOfCategory:
            break;
        }
        AppRoutes::ArgumentMap argument;
        argument.insert(QStringLiteral("category"), firstCategory(books(), categoryId));
        return fixture->open<AllBookView>(AppRoutes::bookCategoryDetail, argument);
    }

    // The category page re-fetches categories, and both other pages re-fetch books. awaitTask
    // waits for completion, so the caller can read the page straight afterwards.
    void reload(Page page) {
        if (page == Page::Categories) {
            awaitTask(books().fetchBookCategories());
        } else {
            awaitTask(books().fetchBooks());
        }
    }

private Q_SLOTS:
    // Resetting the fixture after each row tears down its pages and proxy, so the next row starts
    // from nothing.
    void cleanup() { fixture.reset(); }

    // Three pages times four cases gives 12 rows, each named "page, case", for example
    // "categories, reload fails".
    void eachPageShowsItsLoadsStates_data() {
        QTest::addColumn<Page>("page");
        QTest::addColumn<Case>("state");
        const QList<std::pair<const char*, Page>> pages{
            {"book tab", Page::BookTab},
            {"categories", Page::Categories},
            {"books of a category", Page::BooksOfCategory}};
        const QList<std::pair<const char*, Case>> cases{{"first load fails", Case::FirstLoadFails},
                                                        {"reload fails", Case::ReloadFails},
                                                        {"loaded empty", Case::LoadedEmpty},
                                                        {"loaded rows", Case::LoadedRows}};
        for (const auto& [pageName, page] : pages) {
            for (const auto& [caseName, state] : cases) {
                QTest::addRow("%s, %s", pageName, caseName) << page << state;
            }
        }
    }

    void eachPageShowsItsLoadsStates() {
        QFETCH(Page, page);
        QFETCH(Case, state);
        fixture = std::make_unique<BookPagesFixture>();
        // Set before signIn; the test later reaches the proxy through fixture->proxy to add and
        // clear rules.
        fixture->throughProxy = true;
        QString error;
        // Shapes the demo data only for LoadedEmpty. For the books of a category it adds category
        // "99" under major "1", which the page then opens. For the other pages it deactivates
        // major "1"'s categories.
        const auto shape = [page, state](BookDemoData& data) {
            if (state != Case::LoadedEmpty) {
                return;
            }
            if (page == Page::BooksOfCategory) {
                data.addCategory(QStringLiteral("99"), QStringLiteral("1"),
                                 QStringLiteral("Kosong"));
            } else {
                data.deactivateCategoriesOf(QStringLiteral("1"));
            }
        };
        QVERIFY2(fixture->signIn(SignInFixture::kCompleteUser, &error, shape), qPrintable(error));
        FaultProxy& proxy = *fixture->proxy;
        // LoadedEmpty opens the category "99" that shape added; every other case opens "1".
        const QString categoryId = state == Case::LoadedEmpty ? "99" : "1";

        if (state == Case::FirstLoadFails) {
            // Nothing loaded yet: the page's own first load meets the outage.
            awaitTask(books().resetBookData());
            // The rule is added only after the reset, so the fault applies to the page's own first
            // fetch.
            proxy.add(FaultRule::answer("GET", pathOf(page), 503, kOutage));
        }
        QWidget* shownPage = open(page, categoryId);
        QVERIFY(shownPage);
        // Waits up to 10 s for whatever load opening the page started, before the page is read.
        QTRY_VERIFY_WITH_TIMEOUT(!books().isLoading(), 10000);

        switch (state) {
        case Case::FirstLoadFails: {
            // Polls until the failure view appears, then takes one snapshot for the remaining
            // checks.
            QTRY_VERIFY(shownOn(shownPage).failure);
            const Shown failed = shownOn(shownPage);
            QVERIFY(!failed.rows);
            QVERIFY(failed.emptyText.isEmpty());
            QVERIFY2(failed.failure->text().contains(QStringLiteral("Layanan")),
                     qPrintable(failed.failure->text()));
            QVERIFY(failed.failure->retryButton());
            // Clearing the rules before pressing retry lets the retried request reach the service,
            // so the rows then appear.
            proxy.clearRules();
            press(failed.failure->retryButton());
            QTRY_VERIFY_WITH_TIMEOUT(shownOn(shownPage).rows, 10000);
            break;
        }
        case Case::ReloadFails: {
            // The rows must be on screen before the outage is added. Because awaitTask finishes
            // the reload, kept is read without polling.
            QTRY_VERIFY(shownOn(shownPage).rows);
            proxy.add(FaultRule::answer("GET", pathOf(page), 503, kOutage));
            reload(page);
            const Shown kept = shownOn(shownPage);
            QVERIFY(kept.rows);
            QVERIFY(!kept.failure);
            // The rows stay, no full failure view takes their place, and the bar shows text
            // starting with RefreshFailedBar::kLeadText.
            QVERIFY(kept.reloadFailed->isVisible());
            QVERIFY2(kept.reloadFailed->text().startsWith(RefreshFailedBar::kLeadText),
                     qPrintable(kept.reloadFailed->text()));
            proxy.clearRules();
            press(kept.reloadFailed->retryButton());
            // With the rules cleared, retrying from the bar hides it and the rows are still shown.
            QTRY_VERIFY_WITH_TIMEOUT(!shownOn(shownPage).reloadFailed->isVisible(), 10000);
            QVERIFY(shownOn(shownPage).rows);
            break;
        }
        case Case::LoadedEmpty: {
            // Polls for any empty text, then compares it with the exact message expected for each
            // page.
            QTRY_VERIFY(!shownOn(shownPage).emptyText.isEmpty());
            const Shown empty = shownOn(shownPage);
            QVERIFY(!empty.rows);
            QVERIFY(!empty.failure);
            const QString expected = page == Page::BookTab ? QStringLiteral("Belum ada Aktivitas")
                                     : page == Page::Categories
                                         ? QStringLiteral("Tidak ada kategori yang cocok untuk "
                                                          "jurusan Anda.")
                                         : QStringLiteral("Tidak ada buku dalam kategori ini.");
            QCOMPARE(empty.emptyText, expected);
            break;
        }
        case Case::LoadedRows: {
            // A plain successful load shows rows, with no failure view and a hidden reload bar.
            QTRY_VERIFY(shownOn(shownPage).rows);
            QVERIFY(!shownOn(shownPage).failure);
            QVERIFY(!shownOn(shownPage).reloadFailed->isVisible());
            break;
        }
        }
    }

    // A failure of one list never takes the place of another's rows.
    void aCategoryFailureKeepsTheBookTabsRows() {
        // Its own fixture, since this slot has no data rows.
        fixture = std::make_unique<BookPagesFixture>();
        fixture->throughProxy = true;
        QString error;
        QVERIFY2(fixture->signIn(SignInFixture::kCompleteUser, &error), qPrintable(error));
        auto* tab = fixture->open<MainBookView>(AppRoutes::book);
        QTRY_VERIFY(tab->sectionsView());
        // Only the categories endpoint is faulted; the books the tab shows come from a different
        // path.
        fixture->proxy->add(FaultRule::answer("GET", pathOf(Page::Categories), 503, kOutage));
        awaitTask(books().fetchBookCategories());
        // After the failed category reload the tab keeps its sections and shows the bar. The
        // earlier categories are still held, and the books load still reads as succeeded and not
        // failed.
        QVERIFY(tab->sectionsView());
        QVERIFY(tab->refreshFailedBar()->isVisible());
        QVERIFY(!books().bookCategories().isEmpty());
        QVERIFY(books().booksLoad().hasSucceeded());
        QVERIFY(!books().booksLoad().hasFailed());
    }
};

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(BookLoadStatesTest)
#include "tst_book_load_states.moc"
