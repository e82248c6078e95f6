/*
 * Signs the complete user in once through BookPagesFixture, then, for light and then dark, opens
 * the main book page, the categories, the category search and one category's books, saving a
 * screenshot of each. A second test starts a session for every book and shoots the main page with
 * its last-read row. shoot only takes a picture once no BookCoverImage child is still Loading and
 * the window has settled. It then requires more than eight distinct colours on a 16 px grid of the
 * saved file. After each pass the navigator is popped back to one page, so the next open starts
 * from the root.
 */
#include "features/book/all_book/views/all_book_view.h"
#include "features/book/book_category/views/book_category_search_view.h"
#include "features/book/book_category/views/book_category_view.h"
#include "features/book/main_book/views/main_book_view.h"
#include "features/book/widgets/book_cover_image.h"
#include "presentation/themes/theme_notifier.h"
#include "support/book_pages_fixture.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QImage>
#include <QLineEdit>
#include <QSet>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Pictures of the book pages in both themes, for a person to look at.
class ScreenshotTourBooks : public QObject {
    Q_OBJECT

    BookPagesFixture fixture;

    // Waits until every cover on the page has loaded or given up.
    static bool coversSettled(QWidget* page) {
        // Polls for up to 10 seconds and looks up the covers again on each poll, so covers added
        // while waiting are also counted.
        return QTest::qWaitFor(
            [page] {
                for (auto* cover : page->findChildren<BookCoverImage*>()) {
                    // Any state other than Loading counts as finished, so a cover that failed to
                    // load does not hold up the picture.
                    if (cover->state() == NetworkImage::State::Loading) {
                        return false;
                    }
                }
                return true;
            },
            10000);
    }

    bool shoot(QWidget* page, const QString& name) {
        if (!page || !coversSettled(page)) {
            return false;
        }
        if (!waitSettled(fixture.app.harness->window())) {
            return false;
        }
        const QString path = saveScreenshot(fixture.app.harness->window(), name);
        // Something is drawn: the picture is not one plain colour.
        const QImage picture(path);
        // Samples every 16th pixel in both directions; a 900-wide window gives x = 0..896, which
        // is 57 samples per row.
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 16) {
            for (int x = 0; x < picture.width(); x += 16) {
                colours.insert(picture.pixel(x, y));
            }
        }
        // Needs at least nine distinct sampled colours, so a blank or nearly single-colour window
        // fails.
        return !path.isEmpty() && colours.size() > 8;
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(fixture.signIn(SignInFixture::kCompleteUser, &error), qPrintable(error));
    }

    void bookPagesInBothThemes() {
        // Light runs first, then dark. The theme is toggled only when it differs from the wanted
        // one, so each pass flips it at most once.
        for (const bool dark : {false, true}) {
            auto& theme = fixture.app.harness->state().read<ThemeNotifier>();
            if (theme.isDarkMode() != dark) {
                // awaitTask blocks until the toggle's task finishes; its result is not checked
                // here.
                awaitTask(theme.toggleTheme());
            }
            QVERIFY(waitSettled(fixture.app.harness->window())); // past the theme's cross-fade
            const QString suffix = dark ? "_dark" : "_light";

            auto* book = fixture.open<MainBookView>("/book");
            QVERIFY(book);
            // The main page builds its sections later; this waits for them so the picture is not
            // of an empty page.
            QTRY_VERIFY(book->sectionsView());
            QVERIFY(shoot(book, "book_main" + suffix));

            auto* categories = fixture.open<BookCategoryView>("/book/category");
            QVERIFY(shoot(categories, "book_categories" + suffix));

            auto* search = fixture.open<BookCategorySearchView>("/book/category/search");
            QVERIFY(search);
            typeInto(search->searchField(), "ar");
            QVERIFY(shoot(search, "book_category_search" + suffix));

            // value(0) yields a default-constructed category when the list is empty instead of
            // indexing past the end.
            BookCategoryModel category = fixture.books().bookCategories().value(0);
            auto* books = fixture.open<AllBookView>(
                "/book/category/detail",
                AppRoutes::ArgumentMap{{QStringLiteral("category"), category}});
            QVERIFY(shoot(books, "book_category_books" + suffix));

            // Pops back to the root page so the next theme's pass opens its routes on a fresh
            // stack.
            while (fixture.navigator().depth() > 1) {
                fixture.navigator().pop();
            }
        }
    }

    // Every book read lately: the last-read row scrolls sideways with its bar under the cards.
    void lastReadRowThatScrolls() {
        // Each book gets a session, so the last-read row holds every book.
        for (const BookModel& book : fixture.books().books()) {
            awaitTask(fixture.books().startOrResumeBookSession(book.bookId));
        }
        // Resizing before opening lets the main page lay out at 900x800 from the start.
        fixture.app.harness->window()->resize(900, 800);
        auto* book = fixture.open<MainBookView>("/book");
        QVERIFY(book);
        QTRY_VERIFY(book->sectionsView());
        QVERIFY(shoot(book, "book_main_last_read_row"));
        while (fixture.navigator().depth() > 1) {
            fixture.navigator().pop();
        }
    }
};

QTEST_MAIN(ScreenshotTourBooks)
#include "tst_screenshot_tour_books.moc"
