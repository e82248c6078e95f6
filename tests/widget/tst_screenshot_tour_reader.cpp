/*
 * Signs in a complete user and opens the first catalogue book in the reader, with the book table
 * pushed beneath it. It then saves four pictures: the reader, a search for "algoritma", the side
 * drawer open, and the bibliography. The first picture is read back from disk to check two pixels.
 * waitSettled runs before every picture, so none catches the window mid-motion.
 */
#include "features/book/book_content/views/book_content_view.h"
#include "features/book/book_content/widgets/book_page_pane.h"
#include "features/book/book_content/widgets/book_page_view.h"
#include "features/exam/widgets/side_drawer.h"
#include "presentation/themes/app_theme.h"
#include "support/book_pages_fixture.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

// Pictures of the reader, for a person to look at.
class ScreenshotTourReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reader() {
        BookPagesFixture fixture;
        QString error;
        QVERIFY2(fixture.signIn(SignInFixture::kCompleteUser, &error), qPrintable(error));
        Navigator& navigator = fixture.navigator();
        BookProvider& books = fixture.books();
        // The fixture has awaited the catalogue load.
        QVERIFY(!books.books().isEmpty());
        BookModel book = books.books().first();
        // The book table is pushed first, so the reader sits on top of it in the navigator.
        navigator.pushNamed(AppRoutes::bookTable, book);
        auto* view = fixture.open<BookContentView>(AppRoutes::bookContent, book);
        QVERIFY(view);
        // Waits until the book has finished loading and the view has switched to its Reader form.
        QTRY_VERIFY_WITH_TIMEOUT(
            !books.isLoading() && view->form() == BookContentView::Form::Reader, 10000);
        QVERIFY(waitSettled(fixture.app.harness->window())); // the embedded picture arrives

        const QString path = saveScreenshot(fixture.app.harness->window(), "book_reader");
        QVERIFY(!path.isEmpty());
        // The title bar in the theme's blue; the spread's halves split by the divider.
        const QImage picture(path);
        // A pixel near the top-left corner. rgb(20, 80, 200) passes because 200 > 20 + 40; a grey
        // with equal channels fails.
        const QColor bar = picture.pixelColor(4, 4);
        QVERIFY2(bar.blue() > bar.red() + 40, qPrintable(bar.name()));
        // The left pane's right edge, 40 pixels down, mapped into window coordinates so it indexes
        // the saved picture; it must differ from the pixel 8 to its left, inside the pane.
        const QPoint divider =
            view->leftPane()->mapTo(view->window(), QPoint(view->leftPane()->width(), 40));
        QVERIFY(picture.pixelColor(divider) != picture.pixelColor(divider - QPoint(8, 0)));

        press(view->searchToggle());
        typeInto(view->searchField(), "algoritma");
        QTest::keyClick(view->searchField(), Qt::Key_Return);
        QVERIFY(view->isSearchVisible());
        // The search strip slides in and the page scrolls to the hit.
        QVERIFY(waitSettled(fixture.app.harness->window()));
        QVERIFY(!saveScreenshot(fixture.app.harness->window(), "book_reader_search").isEmpty());

        press(view->menuButton());
        QTRY_VERIFY(view->drawer()->isOpen());
        QVERIFY(waitSettled(fixture.app.harness->window()));
        QVERIFY(!saveScreenshot(fixture.app.harness->window(), "book_reader_drawer").isEmpty());
        // Closed again, so the bibliography button is pressed on the bare reader.
        view->drawer()->close();

        press(view->bibliographyButton());
        // The top of the navigator stops being a plain page once the bibliography opens.
        QTRY_VERIFY(navigator.topKind() != RouteKind::Page);
        QVERIFY(waitSettled(fixture.app.harness->window()));
        QVERIFY(
            !saveScreenshot(fixture.app.harness->window(), "book_reader_bibliography").isEmpty());
    }
};

QTEST_MAIN(ScreenshotTourReader)
#include "tst_screenshot_tour_reader.moc"
