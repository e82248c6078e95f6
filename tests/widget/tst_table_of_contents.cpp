/*
 * Checks the table-of-contents page for a book against a service started by SignInFixture. init
 * signs the complete user in and waits for the tab shell alone and three catalogue books. A
 * ServiceRequestLog records requests so tests can clear it and count later requests. openTable
 * pushes the route with a catalogue BookModel and waits until BookProvider has stopped loading and
 * the view shows the expected number of accordions. Tests then press headers and rows, type into
 * the search field or pull the scroll area, and compare titles, expansion and highlights with
 * BookProvider's state.
 */
#include "core/routes/app_routes.h"
#include "features/book/book_table/views/table_of_contents_view.h"
#include "features/book/widgets/custom_accordion.h"
#include "features/book/widgets/toc_row_button.h"
#include "presentation/providers/book_provider.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "route_table.h"
#include "support/await_task.h"
#include "support/client_requests.h"
#include "support/service_request_log.h"
#include "support/settled.h"
#include "support/shell_stack.h"
#include "support/sign_in_fixture.h"
#include "support/ui_driving.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

// The table of contents page of the demo book "Dasar-Dasar Pemrograman" (six pages, no reading
// session): five chapters, the first with two sections and the last with one.
class TableOfContentsTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;
    // Recreated in init and reset in cleanup, so request counts never carry over between tests.
    std::unique_ptr<ServiceRequestLog> log;

    Navigator& navigator() { return fixture.harness->navigator(); }
    BookProvider& books() { return fixture.harness->state().read<BookProvider>(); }
    // Null whenever the top page is of another type, such as the reader after an entry is pressed.
    TableOfContentsView* page() {
        return qobject_cast<TableOfContentsView*>(navigator().topPage());
    }

    // When the catalogue lacks the id, as for "999", it falls back to a model holding only the id
    // and a placeholder title, so the route can still be opened.
    BookModel catalogueBook(const QString& id) {
        for (const BookModel& book : books().books()) {
            if (book.bookId == id) {
                return book;
            }
        }
        BookModel unknown;
        unknown.bookId = id;
        unknown.bookTitle = QStringLiteral("Tidak Ada");
        return unknown;
    }

    // Opens "/book/table" for book `id` and waits for its entries.
    TableOfContentsView* openTable(const QString& id, int entries = 5) {
        // entries defaults to the five chapters; a book that cannot load passes 0.
        navigator().pushNamed(AppRoutes::bookTable, catalogueBook(id));
        auto* view = page();
        // Returns null instead of failing, so the caller's QVERIFY reports it. qWaitFor gives up
        // after 10 seconds.
        if (!view ||
            !QTest::qWaitFor(
                [&] { return !books().isLoading() && view->accordions().size() == entries; },
                10000)) {
            return nullptr;
        }
        // waitSettled must succeed before the view is handed back, so presses land on a window
        // that has settled.
        if (!waitSettled(view->window())) {
            return nullptr;
        }
        return view;
    }

    // Header texts in view order; after filtering, only the entries that matched remain.
    static QStringList titlesOf(const TableOfContentsView* view) {
        QStringList titles;
        for (const CustomAccordion* accordion : view->accordions()) {
            titles << accordion->header()->text();
        }
        return titles;
    }

    // Requires exact text and counts only labels visible relative to root, so a hidden label with
    // the same text does not count.
    static bool shownText(QWidget* root, const QString& text) {
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (label->text() == text && label->isVisibleTo(root)) {
                return true;
            }
        }
        return false;
    }

    // Finds the line edit's tool button whose default action reads "Hapus" and presses it. QVERIFY
    // and QFAIL inside this void helper return only from the helper, not from the calling test.
    static void clickClearButton(QLineEdit* field) {
        for (QToolButton* button : field->findChildren<QToolButton*>()) {
            if (button->defaultAction() && button->defaultAction()->text() == "Hapus") {
                QVERIFY(button->isVisible());
                press(button);
                return;
            }
        }
        QFAIL("no clear button");
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void init() {
        fixture.service->revokeAllSessions(); // each test signs in on a device of its own
        log = std::make_unique<ServiceRequestLog>();
        QVERIFY(fixture.openSignInPage());
        // Reads the provider before sign-in; the returned reference is unused.
        books();
        QVERIFY(awaitTask(fixture.harness->auth().signInWithEmail(SignInFixture::kCompleteUser,
                                                                  SignInFixture::kPassword)));
        // Sign-in must end with the tab shell alone and the flash banner dismissed before the
        // three catalogue books are awaited.
        QTRY_VERIFY_WITH_TIMEOUT(isTabShellAlone(navigator()), 10000);
        QVERIFY(dismissFlashBanner(navigator()));
        QTRY_COMPARE_WITH_TIMEOUT(books().books().size(), 3, 10000);
        QTRY_VERIFY(!books().isLoading());
    }

    void cleanup() {
        fixture.close();
        log.reset();
    }

    void opensTheBookAndHighlightsTheEntryOfItsPage() {
        TableOfContentsView* view = openTable("1");
        QVERIFY(view);
        // Opening the table makes book "1" the active book, and the app bar title joins the prefix
        // with the book title.
        QCOMPARE(books().activeBook()->bookId, QString("1"));
        QCOMPARE(view->findChild<PatternAppBar*>()->title(),
                 QString("Daftar Isi Dasar-Dasar Pemrograman"));
        QCOMPARE(titlesOf(view),
                 (QStringList{"Bab 1. Algoritma dan Program", "Bab 2. Variabel dan Tipe Data",
                              "Bab 3. Percabangan", "Bab 4. Perulangan", "Bab 5. Fungsi"}));
        const QList<CustomAccordion*> entries = view->accordions();
        QCOMPARE(entries[0]->header()->trailing(), TocRowButton::Trailing::ArrowDown);
        // Chapter 2 starts on page 3, shown as "hal 3".
        QCOMPARE(entries[1]->header()->pageLabel(), QString("hal 3"));
        // No session: the first spread, page 1, lies in the first chapter and its first section.
        QVERIFY(entries[0]->header()->isHighlighted());
        for (int k = 1; k < 5; ++k) {
            QVERIFY(!entries[k]->header()->isHighlighted());
        }
        QVERIFY(entries[0]->childRows()[0]->isHighlighted());
        QVERIFY(!entries[0]->childRows()[1]->isHighlighted());
        // The section is highlighted even while hidden, because its header is still collapsed.
        QVERIFY(!entries[0]->childRows()[0]->isVisible());
    }

    void aHeaderWithChildrenOpensAndCloses() {
        TableOfContentsView* view = openTable("1");
        QVERIFY(view);
        CustomAccordion* last = view->accordions()[4];
        // Pressing the last header sets only the fifth flag in BookProvider's expansion states,
        // shows its child row and switches the icon to ArrowUp.
        press(last->header());
        QCOMPARE(books().expansionStates(), (QList<bool>{false, false, false, false, true}));
        QVERIFY(last->isExpanded());
        QTRY_VERIFY(last->childRows()[0]->isVisible());
        QCOMPARE(last->header()->trailing(), TocRowButton::Trailing::ArrowUp);
        // Expanded headers are highlighted wherever the spread is.
        QVERIFY(last->header()->isHighlighted());
        press(last->header());
        QVERIFY(!last->isExpanded());
        QTRY_VERIFY(!last->childRows()[0]->isVisible());
        QVERIFY(!last->header()->isHighlighted());
    }

    // Matching ignores case but not blanks. A chapter whose own title matches keeps all its
    // children; otherwise it stays with only the children that match. Every match is shown
    // expanded, so "bab" keeps 2, 0, 0, 0 and 1 children.
    void theSearchTextFiltersEntriesAndChildren_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("childCounts");
        QTest::newRow("one child")
            << "CIRI" << QStringList{"Bab 1. Algoritma dan Program"} << QList<int>{1};
        QTest::newRow("the entry's own title")
            << "bab 1" << QStringList{"Bab 1. Algoritma dan Program"} << QList<int>{2};
        QTest::newRow("a trailing blank counts")
            << "algoritma " << QStringList{"Bab 1. Algoritma dan Program"} << QList<int>{2};
        QTest::newRow("a child of the last entry")
            << "latihan" << QStringList{"Bab 5. Fungsi"} << QList<int>{1};
        QTest::newRow("every chapter")
            << "bab"
            << QStringList{"Bab 1. Algoritma dan Program", "Bab 2. Variabel dan Tipe Data",
                           "Bab 3. Percabangan", "Bab 4. Perulangan", "Bab 5. Fungsi"}
            << QList<int>{2, 0, 0, 0, 1};
        // Only an entry's own children are searched, not theirs.
        QTest::newRow("a grandchild only") << "diagram" << QStringList{} << QList<int>{};
    }
    void theSearchTextFiltersEntriesAndChildren() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, childCounts);
        TableOfContentsView* view = openTable("1");
        QVERIFY(view);
        typeInto(view->searchField(), query);
        // searchQuery keeps the typed text exactly, trailing blank included.
        QCOMPARE(view->searchQuery(), query);
        QCOMPARE(titlesOf(view), titles);
        for (qsizetype k = 0; k < titles.size(); ++k) {
            CustomAccordion* accordion = view->accordions()[k];
            QCOMPARE(accordion->childRows().size(), childCounts[k]);
            QVERIFY(accordion->isExpanded());
        }
        // The not-found label is shown only when no entry matches.
        QTRY_COMPARE(shownText(view, "Topik yang kamu cari tidak ditemukan."), titles.isEmpty());
    }

    // Expanding entry 0 stores a flag in BookProvider. Clearing the search rebuilds all five
    // entries from those stored flags, so entry 0 reopens and entry 4 stays shut.
    void clearingTheFieldBringsBackTheStoredFlags() {
        TableOfContentsView* view = openTable("1");
        QVERIFY(view);
        press(view->accordions()[0]->header());
        typeInto(view->searchField(), "latihan");
        QCOMPARE(view->accordions().size(), 1);
        // A filtered copy is not in the book's list: its header toggles nothing.
        press(view->accordions()[0]->header());
        QCOMPARE(books().expansionStates(), (QList<bool>{true, false, false, false, false}));

        clickClearButton(view->searchField());
        QCOMPARE(view->searchQuery(), QString());
        QCOMPARE(view->accordions().size(), 5);
        QVERIFY(view->accordions()[0]->isExpanded());
        QVERIFY(!view->accordions()[4]->isExpanded());
    }

    void entriesLeadIntoTheReaderAtTheirPage() {
        TableOfContentsView* view = openTable("1");
        QVERIFY(view);
        press(view->accordions()[2]->header()); // "Bab 3. Percabangan", page 4
        // Pressing an entry pushes the reader above the table.
        QCOMPARE(navigator().routeNames(), (QStringList{"/main", "/book/table", "/book/content"}));
        // Index 2 is one less than the left page of spread 3-4. Page 6 later gives index 4 the
        // same way, through spread 5-6.
        QCOMPARE(books().currentPageIndex(), 2);
        const RouteSettings* settings = Navigator::settingsOf(navigator().topPage());
        QVERIFY(settings);
        // The reader's argument is a map holding the book, read through RouteTable::bookArgument,
        // and a "bibliography" std::any that must equal BookProvider's list.
        const auto* argument = AppRoutes::argumentAs<AppRoutes::ArgumentMap>(settings->argument);
        QVERIFY(argument);
        QCOMPARE(RouteTable::bookArgument(settings->argument)->bookId, QString("1"));
        const std::any bibliographyValue = argument->value("bibliography");
        const auto* bibliography = std::any_cast<QList<BibliographyModel>>(&bibliographyValue);
        QVERIFY(bibliography);
        QCOMPARE(*bibliography, books().bibliographies());

        // Beneath the reader the page follows the spread: the left page 3 is in chapter 2.
        QVERIFY(view->accordions()[1]->header()->isHighlighted());
        QVERIFY(!view->accordions()[0]->header()->isHighlighted());
        // Popping the reader returns to the same view object, which was not rebuilt.
        navigator().pop();
        QCOMPARE(page(), view);

        press(view->accordions()[4]->header());
        QTRY_VERIFY(view->accordions()[4]->childRows()[0]->isVisible());
        press(view->accordions()[4]->childRows()[0]); // "Latihan", page 6
        QCOMPARE(navigator().routeNames().last(), QString("/book/content"));
        // Page 6 is the right page of the spread 5-6: the highlight follows the left page, 5.
        QCOMPARE(books().currentPageIndex(), 4);
        QVERIFY(view->accordions()[3]->header()->isHighlighted());
        QVERIFY(!view->accordions()[4]->childRows()[0]->isHighlighted());
    }

    void aBookThatCannotLoadShowsTheErrorText() {
        TableOfContentsView* view = openTable("999", 0);
        QVERIFY(view);
        // There is no book "999" in the catalogue, so openTable waited for zero entries. The error
        // is set as plain text.
        auto* error = view->findChild<QLabel*>("tocError");
        QTRY_VERIFY(error->isVisible());
        QVERIFY2(error->text().startsWith("Gagal memuat data buku: Gagal memuat "),
                 qPrintable(error->text()));
        QCOMPARE(error->textFormat(), Qt::PlainText);
        // Taps are impossible without entries, but the page can be pulled to try again.
        log->clear();
        // A 200-pixel downward drag on the viewport must send exactly one new request for this
        // book's table.
        dragBy(view->scrollArea()->viewport(), QPoint(100, 20), QPoint(0, 200));
        QTRY_COMPARE(log->count("GET", "/api/table-of-content/findByBookId/999"), 1);
    }

    // After the reload, the expansion made before it is gone, and entry 0 comes back collapsed.
    void pullingThePageDownReloadsAndClosesEveryEntry() {
        TableOfContentsView* view = openTable("1");
        QVERIFY(view);
        press(view->accordions()[0]->header());
        log->clear();
        // Below the last entry, on the page itself.
        QWidget* viewport = view->scrollArea()->viewport();
        // Starts 250 pixels above the viewport's bottom edge and drags down 200 pixels.
        dragBy(viewport, QPoint(viewport->width() / 2, viewport->height() - 250), QPoint(0, 200));
        QTRY_COMPARE(log->count("GET", "/api/table-of-content/findByBookId/1"), 1);
        QTRY_VERIFY(!books().isLoading());
        QTRY_COMPARE(view->accordions().size(), 5);
        QVERIFY(!view->accordions()[0]->isExpanded());
    }
};

QTEST_MAIN(TableOfContentsTest)
#include "tst_table_of_contents.moc"
