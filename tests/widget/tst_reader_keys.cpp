// The reader driven from the keyboard: Left and Right turn the spread as the arrow buttons do,
// PageUp and PageDown scroll the text and turn only at its start or end, Escape leaves, and a
// text field or the open drawer keeps its own keys.
#include "core/routes/app_routes.h"
#include "features/book/book_content/views/book_content_view.h"
#include "features/book/book_content/widgets/book_page_pane.h"
#include "features/book/widgets/custom_accordion.h"
#include "features/book/widgets/toc_row_button.h"
#include "features/exam/widgets/side_drawer.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "support/book_pages_fixture.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

// Where a pane's text is scrolled to before the key.
enum class Place { Top, End };

// Puts the pane's vertical scroll bar at its minimum or maximum, so a following PageUp or PageDown
// finds the text at its very start or end.
void scrollTo(BookPagePane* pane, Place place) {
    QScrollBar* bar = pane->verticalScrollBar();
    bar->setValue(place == Place::Top ? bar->minimum() : bar->maximum());
}

} // namespace

// Lets Place serve as a QTest data column, read with QFETCH in pageKeysScrollTheTextFirst.
Q_DECLARE_METATYPE(Place)

// "Struktur Data" (book 2, five pages) and "Dasar-Dasar Pemrograman" (book 1, six pages). One
// sign-in serves every row: each opens the reader anew at the spread it starts from.
class ReaderKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BookPagesFixture> fixture;
    // The route names right after sign-in; init pops back to exactly this stack before each row.
    QStringList shellRoutes;
    // The starting window size, restored by init because pageKeysScrollTheTextFirst shrinks the
    // window.
    QSize windowSize;

    BookProvider& books() { return fixture->books(); }
    Navigator& navigator() { return fixture->navigator(); }

    // Opens the reader of book `id` at the spread of `page`, once that place is saved.
    BookContentView* openReader(const QString& id, int page) {
        // The last book whose id matches is kept.
        BookModel book;
        for (const BookModel& candidate : books().books()) {
            if (candidate.bookId == id) {
                book = candidate;
            }
        }
        // The book table is pushed under the reader, so leaving the reader lands on bookTable,
        // which the Escape test checks.
        navigator().pushNamed(AppRoutes::bookTable, book);
        AppRoutes::ArgumentMap argument;
        argument.insert(QStringLiteral("book"), book);
        auto* view = fixture->open<BookContentView>(AppRoutes::bookContent, argument);
        // Returns null unless the view opened, loading ended and the view reached the Reader form
        // within 10 s; every caller QVERIFYs the result.
        if (!view || !QTest::qWaitFor(
                         [&] {
                             return !books().isLoading() &&
                                    view->form() == BookContentView::Form::Reader;
                         },
                         10000)) {
            return nullptr;
        }
        // Waits until the move is saved and the debounce timer is idle, so any later debounce
        // activity can only come from the key under test.
        books().navigateToPage(page);
        const bool saved = QTest::qWaitFor(
            [this] { return !books().debounceTimer().isActive() && !books().hasUnsavedProgress(); },
            10000);
        return saved && waitSettled(view->window()) ? view : nullptr;
    }

    // The control of the reader named by a test row.
    QWidget* control(BookContentView* view, const QString& name) {
        // Maps a row's name to a widget; a name not listed here, such as "reader", falls through
        // to the view itself.
        if (name == "left pane") {
            return view->leftPane();
        }
        if (name == "right pane") {
            return view->rightPane();
        }
        if (name == "next button") {
            return view->nextSpreadButton();
        }
        if (name == "back arrow") {
            return view->appBar()->leadingButton();
        }
        if (name == "search field") {
            // The search toggle is pressed first, so the field is shown and can take the focus.
            press(view->searchToggle());
            return view->searchField();
        }
        if (name == "drawer entry") {
            // Opens the drawer and takes the header of its first entry, or null when there are no
            // entries, in which case pressOn fails the row.
            press(view->menuButton());
            return view->drawerEntries().value(0) ? view->drawerEntries().value(0)->header()
                                                  : nullptr;
        }
        return view;
    }

    // Gives `widget` the keyboard focus and presses `key` there.
    static bool pressOn(QWidget* widget, int key) {
        // A null widget, or focus not gained within 5 s, gives false, so QVERIFY(pressOn(...))
        // fails the row rather than sending the key somewhere else.
        if (!widget) {
            return false;
        }
        widget->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([widget] { return widget->hasFocus(); }, 5000)) {
            return false;
        }
        // Rows store keys as int; the value is cast back to Qt::Key for the click.
        QTest::keyClick(widget, static_cast<Qt::Key>(key));
        return true;
    }

private Q_SLOTS:
    // Signs in once for every row, and records the shell routes and window size that init
    // restores.
    void initTestCase() {
        fixture = std::make_unique<BookPagesFixture>();
        QString error;
        QVERIFY2(fixture->signIn(SignInFixture::kCompleteUser, &error), qPrintable(error));
        shellRoutes = navigator().routeNames();
        windowSize = fixture->app.harness->window()->size();
    }

    void init() {
        // Pops until the stack has the shell's size; QTRY_COMPARE then checks the names match
        // again before the row starts.
        while (navigator().routeNames().size() > shellRoutes.size()) {
            navigator().pop();
        }
        QTRY_COMPARE(navigator().routeNames(), shellRoutes);
        fixture->app.harness->window()->resize(windowSize);
    }

    void cleanupTestCase() { fixture.reset(); }

    // Whichever control has the focus; PageUp and PageDown with both pages at their start or
    // end.
    void keysTurnTheSpread_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("spread");
        // Book 2 opens at "hal 3-4 / 5"; Right goes to the single last page, "hal 5 / 5", and Left
        // back to "hal 1-2 / 5".
        QTest::newRow("Right in a pane") << "left pane" << int(Qt::Key_Right) << "hal 5 / 5";
        QTest::newRow("Left in a pane") << "right pane" << int(Qt::Key_Left) << "hal 1-2 / 5";
        QTest::newRow("Right on the next button")
            << "next button" << int(Qt::Key_Right) << "hal 5 / 5";
        QTest::newRow("Left on the back arrow")
            << "back arrow" << int(Qt::Key_Left) << "hal 1-2 / 5";
        QTest::newRow("Right on the reader itself")
            << "reader" << int(Qt::Key_Right) << "hal 5 / 5";
        // PageDown turns here only because the test first scrolls both panes to End; the PageUp
        // row gets Top instead.
        QTest::newRow("PageDown at the end of the text")
            << "left pane" << int(Qt::Key_PageDown) << "hal 5 / 5";
        QTest::newRow("PageUp at the start of the text")
            << "next button" << int(Qt::Key_PageUp) << "hal 1-2 / 5";
    }
    void keysTurnTheSpread() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, spread);
        // Page 3 opens the spread of pages 3 and 4, checked on the next line.
        BookContentView* view = openReader("2", 3);
        QVERIFY(view);
        QCOMPARE(view->spreadLabel()->text(), QString("hal 3-4 / 5"));
        // PageUp rows start at the top of the text; every other row, the arrow keys included,
        // starts at the end.
        const Place place = key == Qt::Key_PageUp ? Place::Top : Place::End;
        scrollTo(view->leftPane(), place);
        scrollTo(view->rightPane(), place);

        QVERIFY(pressOn(control(view, focus), key));
        QCOMPARE(view->spreadLabel()->text(), spread);
        // Saved as a move by the buttons is.
        QVERIFY(books().debounceTimer().isActive());
    }

    // With text left below (PageDown) or above (PageUp), the key scrolls: the pane in focus
    // first, else the pages in reading order, and the spread stays.
    void pageKeysScrollTheTextFirst_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Place>("left");
        QTest::addColumn<Place>("right");
        QTest::addColumn<QString>("scrolled");
        // With both pages at the top and the focus on no pane, the left page is the first in
        // reading order to scroll.
        QTest::newRow("PageDown scrolls the left page first")
            << "next button" << int(Qt::Key_PageDown) << Place::Top << Place::Top << "left pane";
        // The left page is already at its end, so PageDown goes on in the right page.
        QTest::newRow("PageDown goes on in the right page")
            << "next button" << int(Qt::Key_PageDown) << Place::End << Place::Top << "right pane";
        // The focused right pane scrolls even though the left page still has text below.
        QTest::newRow("PageDown scrolls the page in focus first")
            << "right pane" << int(Qt::Key_PageDown) << Place::Top << Place::Top << "right pane";
        // For PageUp, reading order runs backwards, so the right page scrolls first.
        QTest::newRow("PageUp scrolls the right page first")
            << "reader" << int(Qt::Key_PageUp) << Place::End << Place::End << "right pane";
        // The right page is at its top, so PageUp goes on in the left page.
        QTest::newRow("PageUp goes on in the left page")
            << "reader" << int(Qt::Key_PageUp) << Place::End << Place::Top << "left pane";
    }
    void pageKeysScrollTheTextFirst() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Place, left);
        QFETCH(Place, right);
        QFETCH(QString, scrolled);
        // Book 1 at page 1 opens the first spread, "hal 1-2 / 6".
        BookContentView* view = openReader("1", 1);
        QVERIFY(view);
        QCOMPARE(view->spreadLabel()->text(), QString("hal 1-2 / 6"));
        // A short window, so that both pages scroll.
        view->window()->resize(900, 520);
        // Waits for the relayout and for both scroll bars to gain a range; with no range, Top and
        // End would be the same place and the rows could not be told apart.
        QVERIFY(waitSettled(view->window()));
        QTRY_VERIFY(view->leftPane()->verticalScrollBar()->maximum() > 0);
        QTRY_VERIFY(view->rightPane()->verticalScrollBar()->maximum() > 0);
        scrollTo(view->leftPane(), left);
        scrollTo(view->rightPane(), right);
        const int leftBefore = view->leftPane()->verticalScrollBar()->value();
        const int rightBefore = view->rightPane()->verticalScrollBar()->value();

        QVERIFY(pressOn(control(view, focus), key));
        QCOMPARE(view->spreadLabel()->text(), QString("hal 1-2 / 6"));
        const int leftMoved = view->leftPane()->verticalScrollBar()->value() - leftBefore;
        const int rightMoved = view->rightPane()->verticalScrollBar()->value() - rightBefore;
        // The sign of the move: for example, a left value going from 0 to 340 under PageDown gives
        // 340 × 1 > 0, while the other pane must move by exactly 0.
        const int expected = key == Qt::Key_PageDown ? 1 : -1;
        const bool leftScrolled = scrolled == "left pane";
        QVERIFY((leftScrolled ? leftMoved : rightMoved) * expected > 0);
        QCOMPARE(leftScrolled ? rightMoved : leftMoved, 0);
        // Scrolling alone does not turn the spread, so no save is pending.
        QVERIFY(!books().debounceTimer().isActive());
    }

    // At the first or last spread, in the search field and in the open drawer, the keys turn
    // nothing and the reader goes on as before.
    void keysThatTurnNothing_data() {
        QTest::addColumn<QString>("book");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        // Book 1 at page 1 is the first spread and book 2 at page 5 the last, so the turn keys
        // meet an edge there.
        QTest::newRow("Left at the first spread") << "1" << 1 << "left pane" << int(Qt::Key_Left);
        QTest::newRow("PageUp at the top of the first spread")
            << "1" << 1 << "next button" << int(Qt::Key_PageUp);
        QTest::newRow("Right at the last spread") << "2" << 5 << "left pane" << int(Qt::Key_Right);
        QTest::newRow("PageDown at the end of the last spread")
            << "2" << 5 << "reader" << int(Qt::Key_PageDown);
        QTest::newRow("Left in the search field")
            << "2" << 3 << "search field" << int(Qt::Key_Left);
        QTest::newRow("Right in the search field")
            << "2" << 3 << "search field" << int(Qt::Key_Right);
        QTest::newRow("Right in the open drawer")
            << "2" << 3 << "drawer entry" << int(Qt::Key_Right);
    }
    void keysThatTurnNothing() {
        QFETCH(QString, book);
        QFETCH(int, page);
        QFETCH(QString, focus);
        QFETCH(int, key);
        BookContentView* view = openReader(book, page);
        QVERIFY(view);
        // The label is noted before the key so that it can be compared afterwards.
        const QString spread = view->spreadLabel()->text();
        if (view->leftPane()) {
            // Only the left pane is placed: at the top for PageUp and at the end otherwise, the
            // edge from which a page key would turn.
            scrollTo(view->leftPane(), key == Qt::Key_PageUp ? Place::Top : Place::End);
        }
        QWidget* target = control(view, focus);
        QLineEdit* field = view->searchField();
        if (target == field) {
            // Typing "bab" and putting the cursor at 1 leaves room to move either way: Left goes
            // to 0 and Right to 2, checked below.
            typeInto(field, "bab");
            field->setCursorPosition(1);
        }

        QVERIFY(pressOn(target, key));
        QCOMPARE(view->spreadLabel()->text(), spread);
        // No pending save and still the Reader form show that the key neither turned nor left the
        // reader.
        QVERIFY(!books().debounceTimer().isActive());
        QCOMPARE(view->form(), BookContentView::Form::Reader);
        if (target == field) {
            // The key moved the cursor instead.
            QCOMPARE(field->cursorPosition(), key == Qt::Key_Left ? 0 : 2);
        }
        // The drawer stays open after the key.
        if (focus == "drawer entry") {
            QVERIFY(view->drawer()->isOpen());
        }
        // And the buttons still turn.
        const bool canGoOn = view->nextSpreadButton()->isEnabled();
        // Closes the drawer, which is open only in the drawer row, before pressing a turn button.
        view->drawer()->close();
        // At the last spread the next button is disabled, so the previous one is pressed; either
        // way the label must change, showing that only the key was refused.
        press(canGoOn ? view->nextSpreadButton() : view->previousSpreadButton());
        QVERIFY(view->spreadLabel()->text() != spread);
    }

    void escapeLeavesWhicheverControlHasTheFocus_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("a pane") << "left pane";
        QTest::newRow("the next button") << "next button";
        QTest::newRow("the reader itself") << "reader";
    }
    void escapeLeavesWhicheverControlHasTheFocus() {
        QFETCH(QString, focus);
        BookContentView* view = openReader("2", 3);
        QVERIFY(view);
        // Escape from each focus must leave the reader for bookTable, which openReader pushed
        // beneath it.
        QVERIFY(pressOn(control(view, focus), Qt::Key_Escape));
        QTRY_COMPARE(navigator().routeNames().last(), AppRoutes::bookTable);
    }
};

// QTEST_MAIN creates the application and runs the slots in order; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(ReaderKeysTest)
#include "tst_reader_keys.moc"
