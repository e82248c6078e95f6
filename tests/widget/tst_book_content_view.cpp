#include "features/book/book_content/views/book_content_view.h"
#include "features/book/book_content/widgets/book_page_pane.h"
#include "features/book/book_content/widgets/book_page_view.h"
#include "features/book/book_content/widgets/my_bottom_sheet.h"
#include "features/book/book_content/widgets/play_video_button.h"
#include "features/book/book_content/widgets/video_material_dialog.h"
#include "features/book/widgets/custom_accordion.h"
#include "features/book/widgets/toc_row_button.h"
#include "features/exam/widgets/side_drawer.h"
#include "presentation/widgets/html/html_view.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/video_player_widget.h"
#include "support/book_pages_fixture.h"
#include "support/client_requests.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

// A video embedded at the end of the first page of "Dasar-Dasar Pemrograman".
const QString kVideoAddress = QStringLiteral("http://127.0.0.1:9/materi.mp4");

void addVideoToFirstBook(BookDemoData& data) {
    data.appendToPage("1", 1,
                      "<div class=\"raw-html-embed\"><video controls><source src=\"" +
                          kVideoAddress + "\" type=\"video/mp4\"></video></div>");
}

QString paneHtml(BookPagePane* pane) {
    return pane ? pane->page()->html() : QString();
}

} // namespace

// The reader above the table of contents page. The student has read "Struktur Data" (book 2,
// five pages) to page 3; "Dasar-Dasar Pemrograman" (book 1, six pages) has no session.
class BookContentViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BookPagesFixture> fixture;

    Navigator& navigator() { return fixture->navigator(); }
    BookProvider& books() { return fixture->books(); }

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

    // Opens the table of contents of book `id` and the reader above it, as the book cards do.
    BookContentView* openReader(const QString& id,
                                BookContentView::Form form = BookContentView::Form::Reader) {
        const BookModel book = catalogueBook(id);
        navigator().pushNamed(AppRoutes::bookTable, book);
        AppRoutes::ArgumentMap argument;
        argument.insert(QStringLiteral("book"), book);
        auto* view = fixture->open<BookContentView>(AppRoutes::bookContent, argument);
        if (!view ||
            !QTest::qWaitFor([&] { return !books().isLoading() && view->form() == form; }, 10000)) {
            return nullptr;
        }
        return waitSettled(view->window()) ? view : nullptr;
    }

    void search(BookContentView* view, const QString& query) {
        if (!view->isSearchVisible()) {
            press(view->searchToggle());
        }
        view->searchField()->clear();
        typeInto(view->searchField(), query);
        QTest::keyClick(view->searchField(), Qt::Key_Return);
    }

private Q_SLOTS:
    void init() {
        fixture = std::make_unique<BookPagesFixture>();
        QString error;
        QVERIFY2(fixture->signIn(SignInFixture::kCompleteUser, &error, &addVideoToFirstBook),
                 qPrintable(error));
    }

    void cleanup() { fixture.reset(); }

    void opensAtTheSavedSpreadWithTwoPanes() {
        fixture->log->clear();
        BookContentView* view = openReader("2");
        QVERIFY(view);
        QCOMPARE(view->appBar()->title(), QString("Struktur Data"));
        QCOMPARE(view->spreadLabel()->text(), QString("hal 3-4 / 5"));
        QVERIFY(paneHtml(view->leftPane()).contains("Bab 3. Tumpukan dan Antrean"));
        QVERIFY(paneHtml(view->rightPane()).contains("Bab 4. Pohon"));
        QVERIFY(view->previousSpreadButton()->isEnabled());
        QVERIFY(view->nextSpreadButton()->isEnabled());
        QVERIFY(!view->resultsBar()->isVisible());
        QVERIFY(!view->isSearchVisible());
        // Opening restores the spread without saving it: no save is pending and nothing is on
        // its way.
        QVERIFY(!books().debounceTimer().isActive());
        QVERIFY(waitClientQuiet());
        QCOMPARE(fixture->log->count("PUT", "/api/book-read-session/update/"
                                            "637400b1-bf3d-5875-ba40-305f0113112d"),
                 0);
    }

    void theSpreadButtonsMoveAndTheLastPageStandsAlone() {
        BookContentView* view = openReader("2");
        QVERIFY(view);
        press(view->nextSpreadButton());
        QCOMPARE(view->spreadLabel()->text(), QString("hal 5 / 5"));
        QVERIFY(paneHtml(view->leftPane()).contains("Ringkasan"));
        QCOMPARE(view->rightPane(), nullptr);
        QVERIFY(view->findChild<QWidget*>("readerEmptyHalf")->isVisible());
        QVERIFY(!view->nextSpreadButton()->isEnabled());
        // The move is saved: the left page's position plus one.
        QTRY_COMPARE_WITH_TIMEOUT(fixture->log->count("PUT",
                                                      "/api/book-read-session/update/"
                                                      "637400b1-bf3d-5875-ba40-305f0113112d"),
                                  1, 5000);

        BookPagePane* fifth = view->leftPane();
        press(view->previousSpreadButton());
        press(view->previousSpreadButton());
        QCOMPARE(view->spreadLabel()->text(), QString("hal 1-2 / 5"));
        QVERIFY(!view->previousSpreadButton()->isEnabled());
        QVERIFY(paneHtml(view->rightPane()).contains("Bab 2. Senarai Berantai"));
        // Each position keeps its own pane while the reader is open.
        press(view->nextSpreadButton());
        press(view->nextSpreadButton());
        QCOMPARE(view->leftPane(), fifth);
    }

    void aSearchMarksItsHitsAndMovesHitByHit() {
        BookContentView* view = openReader("1");
        QVERIFY(view);
        press(view->searchToggle());
        QVERIFY(view->isSearchVisible());
        QTRY_VERIFY(view->searchField()->hasFocus());
        QTRY_COMPARE(view->findChild<QWidget*>("readerSearchStrip")->height(),
                     BookContentView::kSearchStripHeight);

        // Typing alone does not search.
        typeInto(view->searchField(), "fungsi");
        QCOMPARE(books().searchQuery(), QString());
        press(view->searchButton());
        const auto hits = books().searchResultContentIndices().size();
        QVERIFY(hits >= 3);
        QVERIFY(view->resultsBar()->isVisible());
        QCOMPARE(view->resultsLabel()->text(), QString("1 dari %1 hasil ditemukan").arg(hits));
        QVERIFY(!view->previousHitButton()->isEnabled());
        QVERIFY(view->nextHitButton()->isEnabled());
        // "Fungsi" first occurs on the last spread (5-6); the pane shows every hit marked.
        QCOMPARE(view->spreadLabel()->text(), QString("hal 5-6 / 6"));
        QVERIFY(paneHtml(view->rightPane()).contains("<mark>Fungsi</mark>"));
        QVERIFY(paneHtml(view->rightPane()).contains("<mark>fungsi</mark>"));

        for (qsizetype k = 1; k < hits; ++k) {
            press(view->nextHitButton());
        }
        QCOMPARE(view->resultsLabel()->text(), QString("%1 dari %1 hasil ditemukan").arg(hits));
        QVERIFY(!view->nextHitButton()->isEnabled());
        QVERIFY(view->previousHitButton()->isEnabled());
        press(view->previousHitButton());
        QCOMPARE(books().currentSearchIndex(), hits - 2);

        // A query without hits shows no results bar and keeps the spread.
        search(view, "zzzz");
        QVERIFY(!view->resultsBar()->isVisible());
        QCOMPARE(view->spreadLabel()->text(), QString("hal 5-6 / 6"));

        // Closing the strip forgets the search and every mark.
        search(view, "bab");
        QVERIFY(view->resultsBar()->isVisible());
        QCOMPARE(view->spreadLabel()->text(), QString("hal 1-2 / 6"));
        QVERIFY(paneHtml(view->leftPane()).contains("<mark>Bab</mark> 1"));
        press(view->searchToggle());
        QVERIFY(!view->isSearchVisible());
        QCOMPARE(view->searchField()->text(), QString());
        QCOMPARE(books().searchQuery(), QString());
        QVERIFY(!view->resultsBar()->isVisible());
        QVERIFY(!paneHtml(view->leftPane()).contains("<mark>"));
    }

    void aHitFarDownThePageScrollsItsPane() {
        BookContentView* view = openReader("1");
        QVERIFY(view);
        // A short window, so that the pages scroll.
        view->window()->resize(900, 520);
        QVERIFY(waitSettled(view->window()));
        search(view, "pseudocode");
        QCOMPARE(view->spreadLabel()->text(), QString("hal 1-2 / 6"));
        QTRY_VERIFY(view->rightPane()->verticalScrollBar()->maximum() > 0);
        // The last hit of page 2 lies near its end: the right pane, not the left, scrolls.
        const auto hits = books().searchResultContentIndices().size();
        for (qsizetype k = 1; k < hits; ++k) {
            press(view->nextHitButton());
        }
        QCOMPARE(books().searchResultContentIndices().last(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(view->rightPane()->verticalScrollBar()->value() > 0, 20000);
        QCOMPARE(view->leftPane()->verticalScrollBar()->value(), 0);
    }

    void theDrawerOpensEntriesAndLeadsToTheirPages() {
        BookContentView* view = openReader("1");
        QVERIFY(view);
        press(view->menuButton());
        SideDrawer* drawer = view->drawer();
        QVERIFY(drawer->isOpen());
        QCOMPARE(drawer->accessibleName(), QString("Daftar Isi"));
        const QList<CustomAccordion*> entries = view->drawerEntries();
        QCOMPARE(entries.size(), 5);
        QCOMPARE(entries[2]->header()->text(), QString("Bab 3. Percabangan"));

        // An entry with children opens and closes; the drawer stays.
        press(entries[4]->header());
        QVERIFY(drawer->isOpen());
        QCOMPARE(books().expansionStates(), (QList<bool>{false, false, false, false, true}));
        QVERIFY(entries[4]->isExpanded());
        QTRY_VERIFY(entries[4]->childRows()[0]->isVisible());
        // A child leads to its spread: "Latihan", page 6, is shown by the spread 5-6.
        press(entries[4]->childRows()[0]);
        QVERIFY(!drawer->isOpen());
        QCOMPARE(view->spreadLabel()->text(), QString("hal 5-6 / 6"));

        // A leaf entry too: "Bab 3. Percabangan" at page 4.
        press(view->menuButton());
        press(entries[2]->header());
        QVERIFY(!drawer->isOpen());
        QCOMPARE(view->spreadLabel()->text(), QString("hal 3-4 / 6"));
    }

    void theBibliographySheetListsTheBooksEntries() {
        BookContentView* view = openReader("1");
        QVERIFY(view);
        press(view->bibliographyButton());
        QCOMPARE(navigator().topKind(), RouteKind::BottomSheet);
        auto* sheet = navigator().topEntry()->findChild<MyBottomSheet*>();
        QVERIFY(sheet);
        QCOMPARE(sheet->bibliographies(), books().bibliographies());
        QCOMPARE(sheet->entries().size(), 3);
        QVERIFY(sheet->entries()[0]->plainText().startsWith("Knuth, D. E. (1997)."));
        QVERIFY(shownLabel(sheet, "Daftar Pustaka"));
        QTRY_COMPARE(sheet->height(), qRound(view->window()->height() * 0.6));
        navigator().pop();
        QCOMPARE(navigator().topPage(), view);
    }

    void anEmbeddedVideoPlaysInTheVideoDialog() {
        BookContentView* view = openReader("1");
        QVERIFY(view);
        auto* button = view->leftPane()->findChild<PlayVideoButton*>();
        QVERIFY(button);
        QCOMPARE(button->text(), QString("Putar Video"));
        press(button);
        QCOMPARE(navigator().topKind(), RouteKind::Dialog);
        auto* dialog = navigator().topEntry()->findChild<VideoMaterialDialog*>();
        QVERIFY(dialog);
        QVERIFY(shownLabel(dialog, "Video Materi"));
        QCOMPARE(dialog->player()->url(), kVideoAddress);
        press(dialog->findChild<QToolButton*>("videoDialogBack"));
        QTRY_COMPARE(navigator().topPage(), view);
        QCOMPARE(navigator().topKind(), RouteKind::Page);
    }

    void leavingClearsTheSearchAndShowsTheTable() {
        BookContentView* view = openReader("1");
        QVERIFY(view);
        search(view, "bab");
        QVERIFY(books().hasSearchResults());
        press(view->appBar()->leadingButton());
        QCOMPARE(navigator().routeNames().last(), QString("/book/table"));
        QCOMPARE(books().searchQuery(), QString());
        QVERIFY(!books().hasSearchResults());
        // The book stays loaded for the table page.
        QCOMPARE(books().bookContents().size(), 6);

        view = openReader("1");
        QVERIFY(view);
        search(view, "bab");
        QTest::keyClick(view->searchField(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(navigator().routeNames().last(), QString("/book/table"));
        QVERIFY(!books().hasSearchResults());
    }

    void pullingAPaneDownReloadsTheBookAtItsSavedSpread() {
        BookContentView* view = openReader("2");
        QVERIFY(view);
        press(view->previousSpreadButton());
        QCOMPARE(view->spreadLabel()->text(), QString("hal 1-2 / 5"));
        // Before the move is saved, the service still holds page 3.
        fixture->log->clear();
        QWidget* viewport = view->rightPane()->viewport();
        dragBy(viewport, QPoint(viewport->width() / 2, 20), QPoint(0, 200));
        QTRY_COMPARE(fixture->log->count("GET", "/api/main-content/findByBookId/2"), 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            !books().isLoading() && view->form() == BookContentView::Form::Reader, 10000);
        QCOMPARE(view->spreadLabel()->text(), QString("hal 3-4 / 5"));
    }

    void aBookWithoutPagesSaysSo() {
        BookContentView* view = openReader("999", BookContentView::Form::Empty);
        QVERIFY(view);
        auto* text = view->findChild<QLabel*>("readerEmptyText");
        QVERIFY(text->isVisible());
        QCOMPARE(text->text(), QString("Konten untuk buku ini tidak ditemukan."));
        auto* bar = view->findChild<PatternAppBar*>("readerEmptyAppBar");
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->title(), QString("Tidak Ada"));
        press(bar->leadingButton());
        QCOMPARE(navigator().routeNames().last(), QString("/book/table"));
    }
};

QTEST_MAIN(BookContentViewTest)
#include "tst_book_content_view.moc"
