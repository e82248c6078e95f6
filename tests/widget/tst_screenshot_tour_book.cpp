/*
 * Signs the complete user in against the service started in initTestCase, then waits for the book
 * provider to hold three books and opens the first one's table of contents. It expands the first
 * accordion and saves a screenshot, then saves one for a search that matches and one for a search
 * that matches nothing. The colour checks read back the saved file rather than grabbing the window
 * again.
 */
#include "core/routes/app_routes.h"
#include "features/book/book_table/views/table_of_contents_view.h"
#include "features/book/widgets/custom_accordion.h"
#include "features/book/widgets/toc_row_button.h"
#include "presentation/providers/book_provider.h"
#include "presentation/themes/app_theme.h"
#include "support/await_task.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/sign_in_fixture.h"
#include "support/ui_driving.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Pictures of the book screens, for a person to look at.
class ScreenshotTourBook : public QObject {
    Q_OBJECT

    SignInFixture fixture;

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void tableOfContents() {
        QVERIFY(fixture.openSignInPage());
        BookProvider& books = fixture.harness->state().read<BookProvider>();
        QVERIFY(awaitTask(fixture.harness->auth().signInWithEmail(SignInFixture::kCompleteUser,
                                                                  SignInFixture::kPassword)));
        // The count must reach 3 within 10 seconds before books().first() below is passed as the
        // route argument.
        QTRY_COMPARE_WITH_TIMEOUT(books.books().size(), 3, 10000);
        QTRY_VERIFY(!books.isLoading());
        fixture.harness->navigator().pushNamed(AppRoutes::bookTable, books.books().first());
        auto* view = qobject_cast<TableOfContentsView*>(fixture.harness->navigator().topPage());
        QVERIFY(view);
        // The view fills its sections later, so the test polls until the provider is idle and at
        // least one accordion exists before taking first().
        QTRY_VERIFY_WITH_TIMEOUT(!books.isLoading() && !view->accordions().isEmpty(), 10000);
        press(view->accordions().first()->header());
        QVERIFY(waitSettled(fixture.harness->window())); // past the accordion's fade

        const QString path = saveScreenshot(fixture.harness->window(), "book_table");
        QVERIFY(!path.isEmpty());
        // The title bar is drawn in the theme's blue; the list below it on the page's colour.
        const QImage picture(path);
        // Samples a pixel 4 px in from the top-left corner, inside the title bar. Its blue channel
        // must exceed red by more than 40, and the colour's name is printed on failure.
        const QColor bar = picture.pixelColor(4, 4);
        QVERIFY2(bar.blue() > bar.red() + 40, qPrintable(bar.name()));
        // The middle of the bottom row, 4 px up, must differ from the bar colour, showing that the
        // bar does not cover the whole window.
        QVERIFY(picture.pixelColor(picture.width() / 2, picture.height() - 4) != bar);

        typeInto(view->searchField(), "ciri");
        QVERIFY(waitSettled(fixture.harness->window()));
        QVERIFY(!saveScreenshot(fixture.harness->window(), "book_table_search").isEmpty());

        // Clearing first makes the second query replace the first one rather than extend it.
        view->searchField()->clear();
        typeInto(view->searchField(), "tidak ada topik");
        QVERIFY(waitSettled(fixture.harness->window()));
        QVERIFY(!saveScreenshot(fixture.harness->window(), "book_table_not_found").isEmpty());
        // Closes the fixture started in initTestCase once the last screenshot is written.
        fixture.close();
    }
};

QTEST_MAIN(ScreenshotTourBook)
#include "tst_screenshot_tour_book.moc"
