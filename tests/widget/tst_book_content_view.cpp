/*
 * Exercises the book reader page against a development service, with a fresh BookPagesFixture per
 * test that signs in the complete user and adds an embedded video to page 1 of book "1".
 * openReader pushes the table-of-contents route and then the reader above it. It waits until the
 * provider stops loading, the view reaches the expected form and the window has settled, so each
 * test starts from a drawn spread. Tests then press buttons, type searches and drag panes, reading
 * the results from the view, the provider and the fixture's request log. Saves are counted as PUTs
 * to the session's update path, including saves forced by leaving the page or closing the window.
 */
#include "features/book/book_content/views/book_content_view.h"
#include "features/book/book_content/widgets/book_page_pane.h"
#include "features/book/book_content/widgets/book_page_view.h"
#include "features/book/book_content/widgets/my_bottom_sheet.h"
#include "features/book/book_content/widgets/play_video_button.h"
#include "features/book/book_content/widgets/video_material_dialog.h"
#include "features/book/widgets/custom_accordion.h"
#include "features/book/widgets/toc_row_button.h"
#include "features/exam/widgets/side_drawer.h"
#include "presentation/widgets/html/html_text_block.h"
#include "presentation/widgets/html/html_text_document.h"
#include "presentation/widgets/html/html_view.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/video_player_widget.h"
#include "support/book_pages_fixture.h"
#include "support/client_requests.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>

using namespace velora;
using namespace velora::test;

namespace {

// A video embedded at the end of the first page of "Dasar-Dasar Pemrograman".
const QString kVideoAddress = QStringLiteral("http://127.0.0.1:9/materi.mp4");

void addVideoToFirstBook(BookDemoData& data) {
    // The HTML wraps a video element in a raw-html-embed div, which the reader shows as a
    // PlayVideoButton in the left pane of the first spread.
    data.appendToPage("1", 1,
                      "<div class=\"raw-html-embed\"><video controls><source src=\"" +
                          kVideoAddress + "\" type=\"video/mp4\"></video></div>");
}

QString paneHtml(BookPagePane* pane) {
    // A missing pane, such as the right one beside a last page standing alone, gives an empty
    // string, so contains() checks fail instead of dereferencing null.
    return pane ? pane->page()->html() : QString();
}

// The pieces of text the pane shows marked.
QStringList markedTexts(BookPagePane* pane) {
    // Walks every fragment of every text block in the pane and keeps those with a yellow
    // background. Qt starts a new fragment wherever the format changes, so each highlighted hit
    // comes back as its own text, such as "Fungsi".
    QStringList marked;
    if (!pane) {
        return marked;
    }
    for (HtmlTextBlock* part : pane->page()->textBlocks()) {
        for (QTextBlock block = part->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().background().color() == QColor(Qt::yellow)) {
                    marked.append(it.fragment().text());
                }
            }
        }
    }
    return marked;
}

// Runs a call at each paint of the widgets it filters.
class PaintProbe : public QObject {
public:
    // An event filter that calls onPaint on each Paint event of any widget it is installed on.
    explicit PaintProbe(std::function<void()> onPaint)
        : m_onPaint(std::move(onPaint)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            m_onPaint();
        }
        // Returning false lets the paint go ahead, so the probe only observes it.
        return false;
    }

private:
    std::function<void()> m_onPaint;
};

} // namespace

// The reader above the table of contents page. The student has read "Struktur Data" (book 2,
// five pages) to page 3; "Dasar-Dasar Pemrograman" (book 1, six pages) has no session.
class BookContentViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BookPagesFixture> fixture;

    Navigator& navigator() { return fixture->navigator(); }
    BookProvider& books() { return fixture->books(); }

    // Waits up to 10 s for the book to appear in the catalogue and ignores a timeout. An id never
    // found, such as "999", yields a placeholder titled "Tidak Ada", the title
    // aBookWithoutPagesSaysSo expects on the empty app bar.
    BookModel catalogueBook(const QString& id) {
        // The catalogue may still be on its way when the first test starts.
        [[maybe_unused]] const bool arrived = QTest::qWaitFor(
            [&] {
                return std::any_of(books().books().cbegin(), books().books().cend(),
                                   [&](const BookModel& book) { return book.bookId == id; });
            },
            10000);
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
        // The table route goes underneath first, so the reader's back button and leaving it land
        // on /book/table.
        navigator().pushNamed(AppRoutes::bookTable, book);
        AppRoutes::ArgumentMap argument;
        argument.insert(QStringLiteral("book"), book);
        auto* view = fixture->open<BookContentView>(AppRoutes::bookContent, argument);
        // Returns null when the page did not open, when loading did not finish within 10 s, or
        // when the view ended in a form other than the one asked for.
        if (!view ||
            !QTest::qWaitFor([&] { return !books().isLoading() && view->form() == form; }, 10000)) {
            return nullptr;
        }
        return waitSettled(view->window()) ? view : nullptr;
    }

    void search(BookContentView* view, const QString& query) {
        // The strip is opened only if hidden. Clearing the field makes the new query replace the
        // last one, and Return submits it, since typing alone does not search.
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
        // The hook adds the video before the fixture loads its demo data, and a new fixture per
        // test keeps saved progress and searches from leaking between tests.
        QVERIFY2(fixture->signIn(SignInFixture::kCompleteUser, &error, &addVideoToFirstBook),
                 qPrintable(error));
    }

    void cleanup() { fixture.reset(); }

    void opensAtTheSavedSpreadWithTwoPanes() {
        // Clearing the log first means the final count of zero speaks only for this opening.
        fixture->log->clear();
        BookContentView* view = openReader("2");
        QVERIFY(view);
        QCOMPARE(view->appBar()->title(), QString("Struktur Data"));
        // The student's saved page 3 opens on spread 3-4, with both neighbouring spreads present,
        // so both buttons are enabled.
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

    // Opening over pages already loaded draws the first spread behind the spinner, one page per
    // turn of the event loop, and never shows half of it.
    void openingDrawsTheFirstSpreadOnePageAtATime() {
        const BookModel book = catalogueBook("2");
        navigator().pushNamed(AppRoutes::bookTable, book);
        // The book's five pages are loaded through the table route before the reader opens, which
        // is the already-loaded case this test needs.
        QTRY_VERIFY(!books().isLoading() && books().bookContents().size() == 5);
        QList<int> panesBehindTheSpinner;
        bool halfASpreadShown = false;
        QPointer<BookContentView> view;
        QTimer probe;
        // A zero-interval timer fires on every turn of the event loop. While the page shows
        // Loading it records how many panes exist; once the page leaves Loading, any missing pane
        // flags half a spread.
        probe.setInterval(0);
        connect(&probe, &QTimer::timeout, this, [&] {
            view = qobject_cast<BookContentView*>(navigator().topPage());
            if (view && view->form() == BookContentView::Form::Loading) {
                panesBehindTheSpinner.append(static_cast<int>(view->keptPanePositions().size()));
            } else if (view && (!view->leftPane() || !view->rightPane())) {
                halfASpreadShown = true;
            }
        });
        probe.start();
        AppRoutes::ArgumentMap argument;
        argument.insert(QStringLiteral("book"), book);
        navigator().pushNamed(AppRoutes::bookContent, argument);
        QTRY_VERIFY(view && view->form() == BookContentView::Form::Reader);
        probe.stop();
        QVERIFY(!halfASpreadShown);
        // Some turn saw exactly one pane behind the spinner, which shows the pages arrive one per
        // turn rather than all at once.
        QVERIFY(panesBehindTheSpinner.contains(1));
        QCOMPARE(view->spreadLabel()->text(), QString("hal 3-4 / 5"));
        QVERIFY(paneHtml(view->leftPane()).contains("Bab 3. Tumpukan dan Antrean"));
        QVERIFY(paneHtml(view->rightPane()).contains("Bab 4. Pohon"));
    }

    void theSpreadButtonsMoveAndTheLastPageStandsAlone() {
        BookContentView* view = openReader("2");
        QVERIFY(view);
        press(view->nextSpreadButton());
        // From spread 3-4, next reaches page 5 of 5. It stands alone, so the right pane is null
        // and the empty half fills that side.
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

        // QPointer lets the test see the fifth page's pane freed after moving two spreads back to
        // 1-2.
        QPointer<BookPagePane> fifth = view->leftPane();
        const QString fifthPage = paneHtml(fifth);
        press(view->previousSpreadButton());
        press(view->previousSpreadButton());
        QCOMPARE(view->spreadLabel()->text(), QString("hal 1-2 / 5"));
        QVERIFY(!view->previousSpreadButton()->isEnabled());
        QVERIFY(paneHtml(view->rightPane()).contains("Bab 2. Senarai Berantai"));
        // A pane two spreads away is let go; coming back draws the page again.
        QTRY_VERIFY(fifth.isNull());
        press(view->nextSpreadButton());
        press(view->nextSpreadButton());
        // The redrawn pane's HTML must equal the one freed.
        QCOMPARE(paneHtml(view->leftPane()), fifthPage);
    }

    void aSearchMarksItsHitsAndMovesHitByHit() {
        BookContentView* view = openReader("1");
        QVERIFY(view);
        press(view->searchToggle());
        QVERIFY(view->isSearchVisible());
        QTRY_VERIFY(view->searchField()->hasFocus());
        // The search strip animates open, so its height is awaited rather than read at once.
        QTRY_COMPARE(view->findChild<QWidget*>("readerSearchStrip")->height(),
                     BookContentView::kSearchStripHeight);

        // Typing alone does not search.
        typeInto(view->searchField(), "fungsi");
        QCOMPARE(books().searchQuery(), QString());
        press(view->searchButton());
        const auto hits = books().searchResultContentIndices().size();
        // The hit count is the number of matching content indices, and every hit count below is
        // derived from it.
        QVERIFY(hits >= 3);
        QVERIFY(view->resultsBar()->isVisible());
        QCOMPARE(view->resultsLabel()->text(), QString("1 dari %1 hasil ditemukan").arg(hits));
        QVERIFY(!view->previousHitButton()->isEnabled());
        QVERIFY(view->nextHitButton()->isEnabled());
        // "Fungsi" first occurs on the last spread (5-6); the pane shows every hit marked.
        QCOMPARE(view->spreadLabel()->text(), QString("hal 5-6 / 6"));
        QVERIFY(markedTexts(view->rightPane()).contains("Fungsi"));
        QVERIFY(markedTexts(view->rightPane()).contains("fungsi"));

        // Pressing next hits-1 times reaches the last hit. For example, with 3 hits, two presses
        // reach the third hit, and the previous press then leaves currentSearchIndex at 1, that
        // is, hits-2 counted from zero.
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
        // A query for "bab" jumps back to spread 1-2, where its first hit lies.
        QCOMPARE(view->spreadLabel()->text(), QString("hal 1-2 / 6"));
        QVERIFY(markedTexts(view->leftPane()).contains("Bab"));
        press(view->searchToggle());
        QVERIFY(!view->isSearchVisible());
        QCOMPARE(view->searchField()->text(), QString());
        QCOMPARE(books().searchQuery(), QString());
        QVERIFY(!view->resultsBar()->isVisible());
        QVERIFY(markedTexts(view->leftPane()).isEmpty());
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
        // The last hit lies in content index 1, page 2, the right pane of spread 1-2, so only that
        // pane's scroll bar may move. The 20 s timeout allows for the scroll to be carried out.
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
        // There is one expansion flag per entry, and only the fifth, the one pressed, is open.
        QCOMPARE(books().expansionStates(), (QList<bool>{false, false, false, false, true}));
        QVERIFY(entries[4]->isExpanded());
        // QTRY because the child row becomes visible only once the accordion has expanded.
        QTRY_VERIFY(entries[4]->childRows()[0]->isVisible());
        // A child leads to its spread: "Latihan", page 6, is shown by the spread 5-6.
        press(entries[4]->childRows()[0]);
        // Choosing a child closes the drawer, unlike pressing the entry's header.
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
        // The sheet settles at 60% of the window height, rounded. For example, a window 800 tall
        // gives 480.
        QTRY_COMPARE(sheet->height(), qRound(view->window()->height() * 0.6));
        navigator().pop();
        QCOMPARE(navigator().topPage(), view);
    }

    void anEmbeddedVideoPlaysInTheVideoDialog() {
        BookContentView* view = openReader("1");
        QVERIFY(view);
        // The button comes from the embedded video that init added to page 1.
        auto* button = view->leftPane()->findChild<PlayVideoButton*>();
        QVERIFY(button);
        QCOMPARE(button->text(), QString("Putar Video"));
        press(button);
        QCOMPARE(navigator().topKind(), RouteKind::Dialog);
        auto* dialog = navigator().topEntry()->findChild<VideoMaterialDialog*>();
        QVERIFY(dialog);
        QVERIFY(shownLabel(dialog, "Video Materi"));
        QCOMPARE(dialog->player()->url(), kVideoAddress);
        // The dialog's back button is found by its object name, and closing the dialog returns the
        // top entry to the reader page.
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
        // Leaving the reader clears the search in the provider, not only in the view.
        QCOMPARE(navigator().routeNames().last(), QString("/book/table"));
        QCOMPARE(books().searchQuery(), QString());
        QVERIFY(!books().hasSearchResults());
        // The book stays loaded for the table page.
        QCOMPARE(books().bookContents().size(), 6);

        view = openReader("1");
        QVERIFY(view);
        search(view, "bab");
        // Alt+Left pressed in the search field also leaves. QTRY because the pop takes effect on a
        // later turn.
        QTest::keyClick(view->searchField(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(navigator().routeNames().last(), QString("/book/table"));
        QVERIFY(!books().hasSearchResults());
    }

    // However far the student reads, only the spread shown and its neighbours keep panes; a
    // page coming back keeps its scroll place. The next spread is drawn ahead of the move.
    void onlyPanesNearTheSpreadAreKeptAndTheNextIsReadyAhead() {
        BookContentView* view = openReader("1");
        QVERIFY(view);
        view->window()->resize(900, 520); // short, so that the pages scroll
        QTRY_VERIFY(view->isAheadReady());
        // At the first spread there is no previous spread, so the kept panes are the current 0-1
        // plus the next 2-3, drawn ahead.
        QCOMPARE(view->keptPanePositions(), (QList<int>{0, 1, 2, 3}));
        BookPagePane* next = view->paneAt(2);
        QVERIFY(next);
        QTRY_VERIFY(view->leftPane()->verticalScrollBar()->maximum() > 40);
        // The value is read back after setting it, because the scroll bar clamps it to its range.
        view->leftPane()->verticalScrollBar()->setValue(40);
        const int place = view->leftPane()->verticalScrollBar()->value();
        QVERIFY(place > 0);

        press(view->nextSpreadButton());
        QCOMPARE(view->leftPane(), next); // the pane drawn ahead is the one shown
        press(view->nextSpreadButton());
        QCOMPARE(view->spreadLabel()->text(), QString("hal 5-6 / 6"));
        QTRY_VERIFY(view->isAheadReady());
        // At 4-5, the last spread, the kept panes are the previous spread and the current one. The
        // pane for position 0 is freed.
        QCOMPARE(view->keptPanePositions(), (QList<int>{2, 3, 4, 5}));
        QVERIFY(!view->paneAt(0));

        press(view->previousSpreadButton());
        press(view->previousSpreadButton());
        QCOMPARE(view->spreadLabel()->text(), QString("hal 1-2 / 6"));
        // Position 0's pane was freed and redrawn, so the scroll place it returns to must have
        // been kept apart from the pane.
        QTRY_COMPARE(view->leftPane()->verticalScrollBar()->value(), place);
    }

    // The spread turned to is painted before anything is drawn ahead of the next move.
    void aTurnIsPaintedBeforeTheNextSpreadIsDrawnAhead() {
        BookContentView* view = openReader("1");
        QVERIFY(view);
        QTRY_VERIFY(view->isAheadReady());
        BookPagePane* next = view->paneAt(2);
        QVERIFY(next);
        // Whether a pane for the spread after the next existed when the new spread first painted.
        std::optional<bool> aheadAtPaint;
        // std::optional records only the first paint of the turned-to spread. It notes whether the
        // pane for the following spread, position 4, existed by then.
        PaintProbe probe([&] {
            if (!aheadAtPaint) {
                aheadAtPaint = view->paneAt(4) != nullptr;
            }
        });
        // The probe watches the pane that becomes the new left page, so its first paint marks the
        // turn being shown.
        for (HtmlTextBlock* block : next->page()->textBlocks()) {
            block->installEventFilter(&probe);
        }
        press(view->nextSpreadButton());
        QTRY_VERIFY(aheadAtPaint.has_value());
        // Nothing for the spread after had been drawn at that first paint. The pane is expected
        // only afterwards.
        QVERIFY(!*aheadAtPaint);
        QTRY_VERIFY(view->isAheadReady());
        QVERIFY(view->paneAt(4));
    }

    // A page turn just before leaving is saved at once, not 800 ms later.
    void leavingSendsAPendingSaveAtOnce() {
        BookContentView* view = openReader("2");
        QVERIFY(view);
        fixture->log->clear();
        press(view->nextSpreadButton());
        // From 3-4, next reaches page 5 and leaves a save waiting on the debounce timer.
        QVERIFY(books().hasUnsavedProgress());
        press(view->appBar()->leadingButton());
        // Leaving stopped the timer and sent the save instead of waiting for it.
        QVERIFY(!books().debounceTimer().isActive());
        QTRY_COMPARE(fixture->log->count("PUT", "/api/book-read-session/update/"
                                                "637400b1-bf3d-5875-ba40-305f0113112d"),
                     1);
        QTRY_VERIFY(!books().hasUnsavedProgress());
        for (const BookReadSessionModel& session : books().bookReadSessions()) {
            if (session.bookId == QLatin1String("2")) {
                // The saved page is 5, the left page's position 4 plus one.
                QCOMPARE(session.currentPageNumber, 5);
            }
        }
    }

    // Closing the window just after a page turn holds the close until the save has reached the
    // service, then closes.
    void quittingWaitsForThePendingSave() {
        BookContentView* view = openReader("2");
        QVERIFY(view);
        fixture->log->clear();
        press(view->nextSpreadButton());
        QWidget* window = fixture->app.harness->window();
        QVERIFY(window->isVisible());
        window->close();
        // close() did not hide the window because a save is still pending. The window closes only
        // once the PUT is logged.
        QVERIFY(window->isVisible()); // held
        QTRY_COMPARE(fixture->log->count("PUT", "/api/book-read-session/update/"
                                                "637400b1-bf3d-5875-ba40-305f0113112d"),
                     1);
        QTRY_VERIFY(!window->isVisible());
    }

    // A save the service fails stays owed: once the service answers again, leaving the reader
    // or quitting sends it, and it is saved.
    void aFailedSaveIsSentAgainOnLeavingOrQuitting_data() {
        QTest::addColumn<bool>("quitting");
        QTest::newRow("leaving the reader") << false;
        QTest::newRow("quitting") << true;
    }
    void aFailedSaveIsSentAgainOnLeavingOrQuitting() {
        QFETCH(bool, quitting);
        fixture = std::make_unique<BookPagesFixture>();
        // The proxy sits between the client and the service, so a request can fail without
        // reaching the service.
        fixture->throughProxy = true;
        QString error;
        QVERIFY2(fixture->signIn(SignInFixture::kCompleteUser, &error), qPrintable(error));
        BookContentView* view = openReader("2");
        QVERIFY(view);
        const QString updatePath =
            QStringLiteral("/api/book-read-session/update/637400b1-bf3d-5875-ba40-305f0113112d");
        // The first PUT is answered with 503 by the proxy alone. once() lets the retry through to
        // the service.
        fixture->proxy->add(
            FaultRule::answer("PUT", updatePath, 503, R"({"message":"sedang perbaikan"})").once());
        fixture->log->clear();
        QSignalSpy saveEnded(&books(), &BookProvider::progressSaveEnded);

        press(view->nextSpreadButton());
        QTRY_COMPARE_WITH_TIMEOUT(saveEnded.count(), 1, 10000);
        QCOMPARE(fixture->proxy->requestCount("PUT", updatePath), 1);
        // The proxy saw the PUT but the service log did not, so the failed save never reached the
        // service.
        QCOMPARE(fixture->log->count("PUT", updatePath), 0);
        QVERIFY(!books().debounceTimer().isActive());
        QVERIFY(books().hasUnsavedProgress());

        QWidget* window = fixture->app.harness->window();
        if (quitting) {
            window->close();
            QVERIFY(window->isVisible()); // held
        } else {
            press(view->appBar()->leadingButton());
        }
        QTRY_COMPARE(fixture->log->count("PUT", updatePath), 1);
        QTRY_VERIFY(!books().hasUnsavedProgress());
        // Two PUTs in all passed through the proxy: the failed one and the one sent on leaving or
        // quitting.
        QCOMPARE(fixture->proxy->requestCount("PUT", updatePath), 2);
        for (const BookReadSessionModel& session : books().bookReadSessions()) {
            if (session.bookId == QLatin1String("2")) {
                QCOMPARE(session.currentPageNumber, 5);
            }
        }
        if (quitting) {
            QTRY_VERIFY(!window->isVisible());
        } else {
            QTRY_COMPARE(navigator().routeNames().last(), AppRoutes::bookTable);
        }
    }

    void pullingAPaneDownReloadsTheBookAtItsSavedSpread() {
        BookContentView* view = openReader("2");
        QVERIFY(view);
        press(view->previousSpreadButton());
        QCOMPARE(view->spreadLabel()->text(), QString("hal 1-2 / 5"));
        // Before the move is saved, the service still holds page 3.
        fixture->log->clear();
        QWidget* viewport = view->rightPane()->viewport();
        // Dragging 200 pixels down from near the top of the right pane's viewport pulls the book
        // to reload it.
        dragBy(viewport, QPoint(viewport->width() / 2, 20), QPoint(0, 200));
        QTRY_COMPARE(fixture->log->count("GET", "/api/main-content/findByBookId/2"), 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            !books().isLoading() && view->form() == BookContentView::Form::Reader, 10000);
        // The reload restores the spread from the service's saved page 3 and drops the unsaved
        // move to 1-2.
        QCOMPARE(view->spreadLabel()->text(), QString("hal 3-4 / 5"));
    }

    void aBookWithoutPagesSaysSo() {
        // Book "999" is not in the catalogue, so the reader is expected to reach the Empty form,
        // not the Reader form.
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
