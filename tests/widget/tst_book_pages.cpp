/*
 * Exercises the book page, the category pages and the book cards through widget tests. Most tests
 * build a fresh BookPagesFixture in signIn, optionally reshaping its BookDemoData first. They open
 * a route through the navigator, then press, type, wheel or resize, and check the widgets, the
 * route stack, the snack bar text and the fixture's request log. The helpers in the anonymous
 * namespace read card titles by accessible name, test last-read buttons against their row's scroll
 * bar, pull a refresh with the wheel and look up sessions and categories by id. The last tests
 * check PagedCardGrid, PagedRange and LastReadCard directly, with no sign-in.
 */
#include "core/ui/snack_bar_host.h"
#include "features/book/all_book/views/all_book_view.h"
#include "features/book/book_category/views/book_category_search_view.h"
#include "features/book/book_category/views/book_category_view.h"
#include "features/book/main_book/views/main_book_view.h"
#include "features/book/widgets/book_card.h"
#include "features/book/widgets/book_category_card.h"
#include "features/book/widgets/centred_message.h"
#include "features/book/widgets/last_read_card.h"
#include "features/book/widgets/paged_card_grid.h"
#include "features/book/widgets/paged_grid_body.h"
#include "features/book/widgets/recommended_book_card.h"
#include "presentation/widgets/card_row_section.h"
#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/page_bar.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/progress_bar.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "presentation/widgets/refresh_failed_bar.h"
#include "presentation/widgets/shimmer_box.h"
#include "support/book_pages_fixture.h"
#include "support/client_requests.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

const QString kStudent = SignInFixture::kCompleteUser; // major 1, has read book 2 to page 3

// The tests treat a card's accessible name as its title, so this gives the titles in the order of
// the list passed in; an empty list gives an empty result.
QStringList namesOf(const QList<QWidget*>& widgets) {
    QStringList names;
    for (QWidget* widget : widgets) {
        names << widget->accessibleName();
    }
    return names;
}

// The card titles of one section of the book page, in their order.
// Whether every last-read button of the row is wholly inside what the row shows, above its
// sideways scroll bar; else `covered` names the card.
bool lastReadButtonsClear(CardRowSection* section, QString* covered) {
    auto* scroll = section->findChild<QScrollArea*>();
    const QScrollBar* bar = scroll->horizontalScrollBar();
    // The bar and the viewport are both mapped into the scroll area's own coordinates so that each
    // button rectangle can be compared with them directly.
    const QRect barRect(bar->mapTo(scroll, QPoint(0, 0)), bar->size());
    const QRect shown(scroll->viewport()->mapTo(scroll, QPoint(0, 0)), scroll->viewport()->size());
    for (LastReadCard* card : section->findChildren<LastReadCard*>()) {
        const PrimaryButton* button = card->continueButton();
        const QRect buttonRect(button->mapTo(scroll, QPoint(0, 0)), button->size());
        // A hidden bar cannot cover anything, but a button can still fail by reaching below the
        // viewport's bottom edge and being clipped; the first failing card ends the search, and
        // covered is written only then.
        if ((bar->isVisible() && buttonRect.intersects(barRect)) ||
            buttonRect.bottom() > shown.bottom()) {
            *covered = card->accessibleName();
            return false;
        }
    }
    return true;
}

// Finds the section by object name under sectionsView. It returns an empty list while there is no
// sections view or no such child, so QTRY_COMPARE keeps polling until the page has loaded. A
// CardRowSection yields its cards in row order; any other holder yields the names of its
// BookCategoryCard descendants in findChildren order.
QStringList sectionTitles(MainBookView* page, const QString& section) {
    auto* holder =
        page->sectionsView() ? page->sectionsView()->findChild<QWidget*>(section) : nullptr;
    if (!holder) {
        return {};
    }
    if (auto* row = qobject_cast<CardRowSection*>(holder)) {
        return namesOf(row->cards());
    }
    QStringList names;
    for (auto* card : holder->findChildren<BookCategoryCard*>()) {
        names << card->accessibleName();
    }
    return names;
}

// Pulls a scrolled-to-top area down with the wheel, as far as a refresh needs.
void pullDown(PullToRefreshArea* area) {
    // Turns in steps of 120, one usual wheel notch, until kPullWheelAngle is reached; an angle of
    // 250, for instance, would take three turns, at 0, 120 and 240.
    for (int turned = 0; turned < PullToRefreshArea::kPullWheelAngle; turned += 120) {
        turnWheel(area->viewport(), QPoint(0, 120));
    }
}

// Linear search over the provider's current sessions; a book without a session yields a
// default-constructed model, so the callers' field comparisons fail on it instead of matching.
BookReadSessionModel sessionOf(BookProvider& books, const QString& bookId) {
    for (const BookReadSessionModel& session : books.bookReadSessions()) {
        if (session.bookId == bookId) {
            return session;
        }
    }
    return {};
}

// Same search over the provider's categories, returning a default-constructed model when the id is
// unknown.
BookCategoryModel categoryWithId(BookProvider& books, const QString& id) {
    for (const BookCategoryModel& category : books.bookCategories()) {
        if (category.bookCategoryId == id) {
            return category;
        }
    }
    return {};
}

// The detail route reads its category from this map under the key "category";
// emptyStatesSayWhatIsMissing shows that a map with another key gives an Error title.
std::any categoryArgument(const BookCategoryModel& category) {
    return AppRoutes::ArgumentMap{{QStringLiteral("category"), category}};
}

// 23 more categories for major 1, so that it has 25: "Kategori 01".."Kategori 21", "Zoologi"
// and "biologi".
void threeMoreBooks(BookDemoData& data) {
    // Books 31 to 33 join category "1". Once every book has a session, this takes the last-read
    // row from three cards to six, as the overflow rows of
    // theLastReadButtonStaysClearOfTheScrollBar expect.
    for (const char* id : {"31", "32", "33"}) {
        data.addBook(id, "1", QStringLiteral("Buku Tambahan %1").arg(id));
    }
}

void twentyFiveCategories(BookDemoData& data) {
    // Ids run 101 to 121. The names are padded to two digits, so their order by character codes is
    // also their numeric order: "Kategori 02" sorts before "Kategori 10".
    for (int i = 1; i <= 21; ++i) {
        data.addCategory(QString::number(100 + i), "1",
                         QStringLiteral("Kategori %1").arg(i, 2, 10, QChar('0')));
    }
    // With the two categories already there, these make 25, one more than a page of 24. A capital
    // Z sorts before a small b by character codes, which puts "biologi" alone on page 2.
    data.addCategory("130", "1", "Zoologi");
    data.addCategory("131", "1", "biologi");
}

} // namespace

// The book page, the category pages and the book cards against the development service.
class BookPagesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BookPagesFixture> fixture;

    // Each call replaces any earlier fixture, and shape edits the demo data before the sign-in. On
    // failure the fixture's error text is printed, so the failing QVERIFY comes with a reason.
    bool signIn(const std::function<void(BookDemoData&)>& shape = {}) {
        fixture = std::make_unique<BookPagesFixture>();
        QString error;
        const bool ok = fixture->signIn(kStudent, &error, shape);
        if (!ok) {
            qWarning().noquote() << error;
        }
        return ok;
    }
    Navigator& navigator() { return fixture->navigator(); }
    QString userId() { return fixture->app.harness->auth().user()->userId; }
    // The top of the stack is at depth minus one; value() gives an empty string when the stack is
    // empty instead of reading out of range.
    QString lastRoute() { return navigator().routeNames().value(navigator().depth() - 1); }
    // Gives an empty string when no snack bar is showing, so tests can compare against QString()
    // to assert that no message appeared.
    QString snackText() {
        return fixture->snackBars().isShowing() ? fixture->snackBars().currentText() : QString();
    }

private Q_SLOTS:
    // Qt Test calls cleanup after every test function and data row, so dropping the fixture here
    // makes the next signIn start from nothing.
    void cleanup() { fixture.reset(); }

    void sectionsFollowTheReadingSessions() {
        QVERIFY(signIn());
        auto* page = fixture->open<MainBookView>("/book");
        QVERIFY(page);
        // Sections arrive asynchronously, hence QTRY; at first book 2 is the only book read, and
        // the other two books are recommended.
        QTRY_COMPARE(sectionTitles(page, "lastReadSection"), QStringList{"Struktur Data"});
        QCOMPARE(sectionTitles(page, "recommendedSection"),
                 (QStringList{"Dasar-Dasar Pemrograman", "Jaringan Komputer"}));
        QCOMPARE(sectionTitles(page, "categorySection"),
                 (QStringList{"Pemrograman", "Jaringan dan Sistem"}));
        auto* card = findVisible<LastReadCard>(page, "Struktur Data");
        QVERIFY(card);
        // The expected line is built from page 3 and the card's own total, so it holds whatever
        // total the demo book has.
        QCOMPARE(card->pageLine(),
                 QStringLiteral("Halaman 3 dari %1").arg(LastReadCard::totalPagesOf(card->book())));
        QVERIFY(card->progressBar()->value() > 0);

        // A refresh draws the sections as placeholders until it has ended.
        pullDown(page->scrollArea());
        // Checked right after the pull with no wait, so the skeleton must be shown as soon as the
        // refresh starts.
        QVERIFY(page->showsSkeleton());
        QVERIFY(page->sectionsView()->findChild<ShimmerBox*>());
        // Waits up to 10 seconds for the refresh to end before checking that the real sections are
        // back.
        QTRY_VERIFY_WITH_TIMEOUT(!page->scrollArea()->isRefreshing(), 10000);
        QVERIFY(!page->showsSkeleton());
        QTRY_COMPARE(sectionTitles(page, "lastReadSection"), QStringList{"Struktur Data"});

        // Starting a book renews its session: it leads the last-read books.
        awaitTask(fixture->books().startOrResumeBookSession("1"));
        QTRY_COMPARE(sectionTitles(page, "lastReadSection"),
                     (QStringList{"Dasar-Dasar Pemrograman", "Struktur Data"}));
        QCOMPARE(sectionTitles(page, "recommendedSection"), QStringList{"Jaringan Komputer"});
    }

    // Each row gives the width the page opens at and the width the window is resized to
    // afterwards.
    void theLastReadButtonStaysClearOfTheScrollBar_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("overflows"); // more cards than the row is wide
        QTest::addColumn<int>("laterWidth"); // the window's width once the page is shown
        QTest::newRow("narrow window, six cards") << 700 << true << 700;
        QTest::newRow("wide window, six cards") << 1280 << true << 1280;
        QTest::newRow("wide window, three cards that grow when shown") << 1280 << false << 1280;
        QTest::newRow("six cards, window widened") << 700 << true << 1280;
        QTest::newRow("six cards, window narrowed") << 1280 << true << 700;
    }

    void theLastReadButtonStaysClearOfTheScrollBar() {
        QFETCH(int, windowWidth);
        QFETCH(bool, overflows);
        QFETCH(int, laterWidth);
        // Without overflow, an empty std::function is passed, which signIn hands on as no shaping.
        QVERIFY(signIn(overflows ? threeMoreBooks : std::function<void(BookDemoData&)>()));
        // A session for every book puts all of them in the last-read row: three books, or six with
        // threeMoreBooks.
        for (const BookModel& book : fixture->books().books()) {
            awaitTask(fixture->books().startOrResumeBookSession(book.bookId));
        }
        // The resize comes before the page opens, so the first layout happens at windowWidth.
        fixture->app.harness->window()->resize(windowWidth, 800);
        auto* page = fixture->open<MainBookView>("/book");
        QVERIFY(page);
        QTRY_COMPARE(sectionTitles(page, "lastReadSection").size(), overflows ? 6 : 3);
        auto* section = page->findChild<CardRowSection*>("lastReadSection");
        QVERIFY(section);
        auto* scroll = section->findChild<QScrollArea*>();
        QVERIFY(scroll);
        const QScrollBar* bar = scroll->horizontalScrollBar();
        QString covered;
        // Also as soon as the page shows, while its cards have just taken the window's size.
        QVERIFY2(lastReadButtonsClear(section, &covered), qPrintable(covered));
        QVERIFY(waitSettled(fixture->app.harness->window()));
        QVERIFY2(lastReadButtonsClear(section, &covered), qPrintable(covered));
        fixture->app.harness->window()->resize(laterWidth, 800);
        // Only an overflowing row is required to show its bar; with three cards the bar may stay
        // hidden.
        if (overflows) {
            QTRY_VERIFY(bar->isVisible());
        }
        QVERIFY(waitSettled(fixture->app.harness->window()));
        QVERIFY2(lastReadButtonsClear(section, &covered), qPrintable(covered));

        // The first card's button takes a press in its lowest row of pixels.
        const PrimaryButton* first =
            section->findChildren<LastReadCard*>().value(0)->continueButton();
        // height() - 1 is the button's last row of pixels inside its bounds; childAt must land on
        // the button or one of its children, so nothing, the scroll bar included, lies over it
        // there.
        const QPoint lowest = first->mapTo(scroll, QPoint(first->width() / 2, first->height() - 1));
        const QWidget* hit = scroll->childAt(lowest);
        QVERIFY(hit == first || first->isAncestorOf(hit));
    }

    void atMostSixCategoriesAndAllOfThemBehindSeeAll() {
        QVERIFY(signIn(twentyFiveCategories));
        auto* page = fixture->open<MainBookView>("/book");
        // With 25 categories the section stops at six cards; the see-all button leads to the full
        // list.
        QTRY_COMPARE(sectionTitles(page, "categorySection").size(), 6);
        press(findVisible<QPushButton>(page, "Lihat Semua"));
        QTRY_COMPARE(lastRoute(), QStringLiteral("/book/category"));
    }

    void aRecommendedCardStartsASessionAndOpensTheTable() {
        QVERIFY(signIn());
        auto* page = fixture->open<MainBookView>("/book");
        QTRY_VERIFY(findVisible<RecommendedBookCard>(page, "Dasar-Dasar Pemrograman"));
        press(findVisible<RecommendedBookCard>(page, "Dasar-Dasar Pemrograman"));
        QTRY_COMPARE_WITH_TIMEOUT(lastRoute(), QStringLiteral("/book/table"), 10000);
        // Exactly one create request: the recommended book had no session yet.
        QCOMPARE(fixture->log->count("POST", "/api/book-read-session/create"), 1);
        // The table page receives the pressed book as its route argument; book 1 is the
        // recommended title pressed.
        const auto* book = AppRoutes::argumentAs<BookModel>(
            Navigator::settingsOf(navigator().topPage())->argument);
        QVERIFY(book);
        QCOMPARE(book->bookId, QStringLiteral("1"));
    }

    void aLastReadCardOpensTheReaderAboveTheTable() {
        QVERIFY(signIn());
        auto* page = fixture->open<MainBookView>("/book");
        QTRY_VERIFY(findVisible<LastReadCard>(page, "Struktur Data"));
        const QPointer<PrimaryButton> button =
            findVisible<LastReadCard>(page, "Struktur Data")->continueButton();
        // The renewal of the session waits on the service while the card is looked at.
        const QString renewal =
            QStringLiteral("/api/book-read-session/update/637400b1-bf3d-5875-ba40-305f0113112d");
        // Replies to the session update are held until released, which keeps the card in its busy
        // state long enough to inspect it.
        fixture->app.service->holdRepliesTo(renewal);
        press(button);
        // Waits until the update request has actually reached the service and is being held.
        QTRY_COMPARE_WITH_TIMEOUT(fixture->app.service->heldReplyCount(), 1, 10000);
        // Busy: the button says so and a second press does nothing.
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Memuat..."));
        press(button);
        // The second press while busy must not navigate; the route is still the book page.
        QCOMPARE(lastRoute(), QStringLiteral("/book"));
        fixture->app.service->releaseHeldReplies();
        // The last two route names put the reader on top of the table of contents.
        QTRY_COMPARE_WITH_TIMEOUT(navigator().routeNames().mid(navigator().depth() - 2),
                                  (QStringList{"/book/table", "/book/content"}), 20000);
        QCOMPARE(fixture->log->count("PUT", renewal), 1);
        // The spread label shows page 3 and the page after it out of 5, so the reader resumed at
        // the saved page.
        QTRY_COMPARE_WITH_TIMEOUT(fixture->books().spreadLabel(), QStringLiteral("hal 3-4 / 5"),
                                  10000);
        // The card loads the book and the table page beneath loads it once more while the
        // card's reads are under way: those join them, so the pages are read once.
        QVERIFY(waitClientQuiet());
        QCOMPARE(fixture->log->count("GET", "/api/main-content/findByBookId/2"), 1);
    }

    void leavingThePageWhileACardWaitsOpensNothing() {
        QVERIFY(signIn());
        auto* page = fixture->open<MainBookView>("/book");
        QTRY_VERIFY(findVisible<RecommendedBookCard>(page, "Jaringan Komputer"));
        const QString sessions = "/api/book-read-session/findByUserId/" + userId();
        const int sessionLoadsBefore = fixture->log->count("GET", sessions);
        press(findVisible<RecommendedBookCard>(page, "Jaringan Komputer"));
        navigator().pop();
        // The card's work ends with the sessions loaded again after the new one was made.
        QVERIFY(waitClientQuiet([&] {
            return fixture->log->count("POST", "/api/book-read-session/create") == 1 &&
                   fixture->log->count("GET", sessions) >= sessionLoadsBefore + 2;
        }));
        QCOMPARE(fixture->log->count("POST", "/api/book-read-session/create"), 1);
        // Popping removed the book page, and the card's finished work pushed nothing, so only the
        // main route is left.
        QCOMPARE(navigator().routeNames(), QStringList{"/main"});
        // No snack bar shows, so leaving the page is not reported as an error.
        QCOMPARE(snackText(), QString());
    }

    // A book tile resumes the session the student has (its saved page kept) and opens the table
    // of contents once, however quickly it is pressed twice.
    void aBookCardResumesTheSessionOnceAndOpensTheTable() {
        QVERIFY(signIn());
        auto* page = fixture->open<AllBookView>(
            "/book/category/detail", categoryArgument(categoryWithId(fixture->books(), "1")));
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("Pemrograman"));
        QTRY_COMPARE(namesOf(page->grid()->shownCards()),
                     (QStringList{"Dasar-Dasar Pemrograman", "Struktur Data"}));
        // "Struktur Data" has a session at page 3 already.
        BookCard* card = findVisible<BookCard>(page, "Struktur Data");
        press(card);
        // The first press marks the card busy at once; the second press, made while busy, must not
        // start a second session or push a second table.
        QVERIFY(card->isBusy());
        press(card);
        QTRY_COMPARE_WITH_TIMEOUT(lastRoute(), QStringLiteral("/book/table"), 10000);
        // No create request, because book 2 already has a session; it is renewed with a single
        // update instead.
        QCOMPARE(fixture->log->count("POST", "/api/book-read-session/create"), 0);
        QCOMPARE(
            fixture->log->count("PUT", "/api/book-read-session/update/" +
                                           sessionOf(fixture->books(), "2").bookReadSessionUuid),
            1);
        QCOMPARE(fixture->navigator().routeNames().count(QStringLiteral("/book/table")), 1);
        // Resuming keeps the saved page 3 rather than starting over.
        QCOMPARE(sessionOf(fixture->books(), "2").currentPageNumber, 3);
    }

    // A book without a session gets one at page 1.
    void aBookCardStartsASessionForANewBook() {
        QVERIFY(signIn());
        auto* page = fixture->open<AllBookView>(
            "/book/category/detail", categoryArgument(categoryWithId(fixture->books(), "1")));
        QTRY_VERIFY(findVisible<BookCard>(page, "Dasar-Dasar Pemrograman"));
        press(findVisible<BookCard>(page, "Dasar-Dasar Pemrograman"));
        QTRY_COMPARE_WITH_TIMEOUT(lastRoute(), QStringLiteral("/book/table"), 10000);
        QCOMPARE(fixture->log->count("POST", "/api/book-read-session/create"), 1);
        // A new session for book 1 starts at page 1.
        QCOMPARE(sessionOf(fixture->books(), "1").currentPageNumber, 1);
    }

    void categoriesArePagedAndSorted() {
        QVERIFY(signIn(twentyFiveCategories));
        auto* page = fixture->open<BookCategoryView>("/book/category");
        QVERIFY(page);
        PagedCardGrid* grid = page->grid();
        QTRY_COMPARE(page->currentBody(), grid);
        // 25 categories at 24 per page give 24 cards on page 1 and one on page 2.
        QCOMPARE(grid->shownCards().size(), 24);
        QCOMPARE(grid->pageBar()->labelText(), QStringLiteral("Halaman 1 / 2"));
        QVERIFY(!grid->pageBar()->previousButton()->isEnabled());
        // Ascending by character codes gives "Jaringan dan Sistem", "Kategori 01" to "21",
        // "Pemrograman", "Zoologi", "biologi", so "Jaringan dan Sistem" leads page 1.
        QCOMPARE(grid->shownCards().first()->accessibleName(),
                 QStringLiteral("Jaringan dan Sistem"));

        press(grid->pageBar()->nextButton());
        QCOMPARE(grid->pageBar()->labelText(), QStringLiteral("Halaman 2 / 2"));
        QVERIFY(!grid->pageBar()->nextButton()->isEnabled());
        // By character codes a capital Z comes before a small b.
        QCOMPARE(namesOf(grid->shownCards()), QStringList{"biologi"});

        // The order flips and the page number stays.
        press(page->sortButton());
        // Descending reverses that list, so page 2, which holds one card, now shows "Jaringan dan
        // Sistem".
        QVERIFY(!page->isAscending());
        QCOMPARE(grid->pageBar()->labelText(), QStringLiteral("Halaman 2 / 2"));
        QCOMPARE(namesOf(grid->shownCards()), QStringList{"Jaringan dan Sistem"});

        // Pressing a category card opens its detail page with that category's title.
        press(grid->shownCards().first());
        QTRY_COMPARE(lastRoute(), QStringLiteral("/book/category/detail"));
        auto* detail = qobject_cast<AllBookView*>(navigator().topPage());
        QVERIFY(detail);
        QCOMPARE(detail->title(), QStringLiteral("Jaringan dan Sistem"));
    }

    void categorySearchFiltersFromTheFirstPage() {
        QVERIFY(signIn(twentyFiveCategories));
        auto* categories = fixture->open<BookCategoryView>("/book/category");
        press(findVisible<QToolButton>(categories, "Cari Kategori"));
        QTRY_VERIFY(qobject_cast<BookCategorySearchView*>(navigator().topPage()));
        auto* page = qobject_cast<BookCategorySearchView*>(navigator().topPage());
        // The search page focuses its field on opening, and the clear button stays hidden while
        // the field is empty.
        QTRY_VERIFY(page->searchField()->hasFocus());
        QVERIFY(!page->clearButton()->isVisible());
        PagedCardGrid* grid = page->grid();
        QTRY_COMPARE(grid->shownCards().size(), 24);
        press(grid->pageBar()->nextButton());
        // currentPage counts from zero, so the second page is 1.
        QCOMPARE(grid->currentPage(), 1);

        // "ZOO" finds "Zoologi", so matching ignores case; a new filter also returns the grid to
        // page 0.
        typeInto(page->searchField(), "ZOO");
        QCOMPARE(grid->currentPage(), 0);
        QCOMPARE(namesOf(grid->shownCards()), QStringList{"Zoologi"});
        QVERIFY(page->clearButton()->isVisible());

        page->searchField()->clear();
        typeInto(page->searchField(), "tidak ada");
        QCOMPARE(grid->shownCards().size(), 0);
        auto* noResult = firstVisible<EmptyStateView>(grid);
        QVERIFY(noResult);
        QCOMPARE(noResult->text(), QStringLiteral("Kategori yang kamu cari tidak ditemukan."));
        // An empty result still counts as one page, and next is disabled.
        QCOMPARE(grid->pageBar()->labelText(), QStringLiteral("Halaman 1 / 1"));
        QVERIFY(!grid->pageBar()->nextButton()->isEnabled());

        // The clear button empties the field, hides itself and brings back the full first page of
        // 24.
        press(page->clearButton());
        QCOMPARE(page->searchField()->text(), QString());
        QVERIFY(!page->clearButton()->isVisible());
        QCOMPARE(grid->shownCards().size(), 24);
    }

    void booksOfACategoryArePagedByTitle() {
        // 46 modules plus the two books of category "1" make 48 titles, exactly two pages of 24.
        QVERIFY(signIn([](BookDemoData& data) {
            for (int i = 1; i <= 46; ++i) {
                data.addBook(QString::number(100 + i), "1",
                             QStringLiteral("Modul %1").arg(i, 2, 10, QChar('0')));
            }
        }));
        auto* page = fixture->open<AllBookView>(
            "/book/category/detail", categoryArgument(categoryWithId(fixture->books(), "1")));
        PagedCardGrid* grid = page->grid();
        QTRY_COMPARE(page->currentBody(), grid);
        // By title, "Dasar-Dasar Pemrograman" sorts before every "Modul" name and "Struktur Data"
        // after them, so it leads page 1 and "Struktur Data" closes page 2.
        QCOMPARE(grid->pageBar()->labelText(), QStringLiteral("Halaman 1 / 2"));
        QCOMPARE(grid->shownCards().first()->accessibleName(),
                 QStringLiteral("Dasar-Dasar Pemrograman"));
        press(grid->pageBar()->nextButton());
        QCOMPARE(grid->shownCards().size(), 24);
        QCOMPARE(grid->shownCards().last()->accessibleName(), QStringLiteral("Struktur Data"));
        QVERIFY(!grid->pageBar()->nextButton()->isEnabled());
    }

    void emptyStatesSayWhatIsMissing() {
        QVERIFY(signIn([](BookDemoData& data) { data.addCategory("140", "1", "Kosong"); }));
        // With no argument the detail page shows Error as its title and a not-found message as its
        // body.
        auto* noArgument = fixture->open<AllBookView>("/book/category/detail");
        QCOMPARE(noArgument->title(), QStringLiteral("Error"));
        QCOMPARE(qobject_cast<CentredMessage*>(noArgument->currentBody())->text(),
                 QStringLiteral("Kategori tidak ditemukan."));
        // A map without the "category" key is treated like a missing argument.
        auto* wrongMap = fixture->open<AllBookView>("/book/category/detail",
                                                    AppRoutes::ArgumentMap{{"book", BookModel{}}});
        QCOMPARE(wrongMap->title(), QStringLiteral("Error"));

        // Category 140 has no books, so the page shows the empty message and no page bar at all.
        auto* empty = fixture->open<AllBookView>(
            "/book/category/detail", categoryArgument(categoryWithId(fixture->books(), "140")));
        QTRY_VERIFY(qobject_cast<CentredMessage*>(empty->currentBody()));
        QCOMPARE(qobject_cast<CentredMessage*>(empty->currentBody())->text(),
                 QStringLiteral("Tidak ada buku dalam kategori ini."));
        QVERIFY(!firstVisible<PageBar>(empty));
    }

    void aMajorWithoutCategoriesShowsNoBooksAndNoCategories() {
        // With the major's categories deactivated, the book page ends in an empty state, and the
        // categories page shows a message instead of a grid.
        QVERIFY(signIn([](BookDemoData& data) { data.deactivateCategoriesOf("1"); }));
        auto* page = fixture->open<MainBookView>("/book");
        // The page loads the empty list once more: a spinner, then "nothing there".
        QTRY_VERIFY_WITH_TIMEOUT(firstVisible<EmptyStateView>(page), 10000);
        auto* noData = firstVisible<EmptyStateView>(page);
        QCOMPARE(noData->text(), QStringLiteral("Belum ada Aktivitas"));
        auto* categories = fixture->open<BookCategoryView>("/book/category");
        QTRY_VERIFY(qobject_cast<CentredMessage*>(categories->currentBody()));
        QCOMPARE(qobject_cast<CentredMessage*>(categories->currentBody())->text(),
                 QStringLiteral("Tidak ada kategori yang cocok untuk jurusan Anda."));
    }

    void failedLoadsAndTapsShowTheirTexts() {
        QVERIFY(signIn());
        auto* page = fixture->open<MainBookView>("/book");
        QTRY_VERIFY(findVisible<RecommendedBookCard>(page, "Jaringan Komputer"));
        // Every call after this point fails, while the widgets keep the data they already show.
        fixture->stopService();

        press(findVisible<RecommendedBookCard>(page, "Jaringan Komputer"));
        // A recommended book has no session, so creating one is what fails.
        QTRY_COMPARE_WITH_TIMEOUT(snackText(), QStringLiteral("Gagal memulai sesi baca baru."),
                                  10000);
        press(findVisible<LastReadCard>(page, "Struktur Data")->continueButton());
        // The sessions the page showed stay after their reload failed: the session is there, so
        // renewing it is what fails.
        QTRY_COMPARE_WITH_TIMEOUT(
            snackText(), QStringLiteral("Gagal melanjutkan sesi: Gagal menyinkronkan sesi baca."),
            10000);

        // A failed refresh keeps the sections and says so above them.
        pullDown(page->scrollArea());
        // Checked right after the pull: the refresh has started even though the service is down.
        QVERIFY(page->scrollArea()->isRefreshing());
        QTRY_VERIFY_WITH_TIMEOUT(!page->scrollArea()->isRefreshing(), 10000);
        // The failed refresh keeps the sections and shows the failure bar above them.
        QVERIFY(page->sectionsView());
        QVERIFY(page->refreshFailedBar()->isVisible());
        QVERIFY2(page->refreshFailedBar()->text().contains("Gagal memuat materi: "),
                 qPrintable(page->refreshFailedBar()->text()));

        // The categories page keeps its cards too when fetching them again fails.
        auto* categories = fixture->open<BookCategoryView>("/book/category");
        // Waits for the page's own load to end, then fetches again explicitly, so the failure
        // surely comes from a refetch while cards are shown.
        QTRY_VERIFY_WITH_TIMEOUT(!fixture->books().isLoading(), 10000);
        awaitTask(fixture->books().fetchBookCategories());
        // The grid stays the current body instead of being replaced by an error message.
        QCOMPARE(categories->currentBody(), categories->grid());
        QVERIFY(categories->body()->refreshFailedBar()->isVisible());
        QVERIFY2(categories->body()->refreshFailedBar()->text().contains(
                     QStringLiteral("Tidak dapat terhubung ke layanan. Periksa koneksi internet "
                                    "Anda lalu coba lagi.")),
                 qPrintable(categories->body()->refreshFailedBar()->text()));
    }

    void aBookCardThatCannotStartASessionSaysWhy() {
        QVERIFY(signIn());
        auto* page = fixture->open<AllBookView>(
            "/book/category/detail", categoryArgument(categoryWithId(fixture->books(), "1")));
        QTRY_VERIFY(findVisible<BookCard>(page, "Struktur Data"));
        fixture->stopService();
        press(findVisible<BookCard>(page, "Struktur Data"));
        // The snack text starts with the session error prefix, and the route stays on the category
        // detail page.
        QTRY_VERIFY_WITH_TIMEOUT(snackText().startsWith("Gagal membuat sesi: "), 10000);
        QCOMPARE(lastRoute(), QStringLiteral("/book/category/detail"));
    }

    // Rows give the item count before, the zero-based page chosen, the count after and the page
    // expected.
    void aShrunkListGoesBackToTheFirstPage_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("pageShown");
        // 60 items make three pages; at 30 only two remain, so page index 2 is out of range and
        // the grid returns to 0.
        QTest::newRow("page 3 of 60, then 30") << 60 << 2 << 30 << 0;
        // 48 to 20 leaves one page, so index 1 falls back to 0.
        QTest::newRow("page 2 of 48, then 20") << 48 << 1 << 20 << 0;
        // 48 to 30 still has two pages, so index 1 stays.
        QTest::newRow("page 2 of 48, then 30") << 48 << 1 << 30 << 1;
    }
    void aShrunkListGoesBackToTheFirstPage() {
        QFETCH(int, before);
        QFETCH(int, page);
        QFETCH(int, after);
        QFETCH(int, pageShown);
        // A grid of 24 per page; the factory returns a bare QWidget for each index.
        PagedCardGrid grid(24);
        const auto card = [](qsizetype) -> QWidget* { return new QWidget; };
        grid.setItems(before, card);
        grid.setCurrentPage(page);
        grid.setItems(after, card);
        QCOMPARE(grid.currentPage(), pageShown);
        // The last page holds what is left: for the third row, 30 - 1 * 24 = 6 cards.
        QCOMPARE(grid.shownCards().size(),
                 std::min<qsizetype>(24, after - qsizetype(pageShown) * 24));
    }

    // Pages are the item count divided by 24, rounded up, with at least one page and at most 9999.
    void pageCount_data() {
        QTest::addColumn<qsizetype>("items");
        QTest::addColumn<int>("pages");
        QTest::newRow("none") << qsizetype(0) << 1;
        QTest::newRow("24") << qsizetype(24) << 1;
        QTest::newRow("25") << qsizetype(25) << 2;
        QTest::newRow("48") << qsizetype(48) << 2;
        // 480000 items would make 20000 pages, but the count stops at 9999.
        QTest::newRow("beyond the limit") << qsizetype(24 * 20000) << 9999;
    }
    void pageCount() {
        QFETCH(qsizetype, items);
        QFETCH(int, pages);
        QCOMPARE(PagedRange::pageCount(items, 24), pages);
    }

    // Rows give the book's total as text, the saved page, the expected line and the progress
    // value.
    void lastReadProgress_data() {
        QTest::addColumn<QString>("totalPages");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("shown");
        // Page 60 of 120 shows 50.
        QTest::newRow("half way") << "120" << qint64(60) << "Halaman 60 dari 120" << 50.0;
        QTest::newRow("beyond the total")
            << "120" << qint64(130) << "Halaman 130 dari 120" << 100.0;
        // A total of 0 gives progress 0.
        QTest::newRow("no pages") << "0" << qint64(5) << "Halaman 5 dari 0" << 0.0;
        // An empty total is shown as 1, so page 1 of it is 100.
        QTest::newRow("total not a number") << "" << qint64(1) << "Halaman 1 dari 1" << 100.0;
        // The saved page is the left page of its spread; the last spread is the end of the book.
        QTest::newRow("last spread, even total") << "6" << qint64(5) << "Halaman 5 dari 6" << 100.0;
        QTest::newRow("last spread, odd total") << "5" << qint64(5) << "Halaman 5 dari 5" << 100.0;
        // Page 3 of 6 is the spread before the last and shows 50.
        QTest::newRow("spread before the last") << "6" << qint64(3) << "Halaman 3 dari 6" << 50.0;
    }
    void lastReadProgress() {
        QFETCH(QString, totalPages);
        QFETCH(qint64, page);
        QFETCH(QString, line);
        QFETCH(double, shown);
        // The card is built from a book and a session alone, with no fixture and no service.
        BookModel book;
        book.bookTitle = "Buku";
        book.totalPages = totalPages;
        BookReadSessionModel session;
        session.currentPageNumber = page;
        LastReadCard card(book, session);
        QCOMPARE(card.pageLine(), line);
        QCOMPARE(card.progressBar()->value(), shown);
    }

    void lastReadCardSizeFollowsTheScreen() {
        // The thumbnail switches between widths 1000 and 1001, from 110 by 150 to 140 by 200.
        QCOMPARE(LastReadCard::thumbnailSizeFor(1000), QSize(110, 150));
        QCOMPARE(LastReadCard::cardWidthFor(1000), 345);
        QCOMPARE(LastReadCard::thumbnailSizeFor(1001), QSize(140, 200));
        QCOMPARE(LastReadCard::cardWidthFor(1280), 384);
    }
};

// QTEST_MAIN creates the application and runs the private slots in turn. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(BookPagesTest)
#include "tst_book_pages.moc"
