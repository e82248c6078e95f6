#include "core/routes/app_routes.h"
#include "core/ui/snack_bar_host.h"
#include "features/book/book_content/unsaved_place_notice.h"
#include "features/book/book_content/views/book_content_view.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "support/book_pages_fixture.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

const QString kSavePath =
    QStringLiteral("/api/book-read-session/update/637400b1-bf3d-5875-ba40-305f0113112d");

} // namespace

// A reading place the service did not take is said in the reader and again after leaving it.
class ReadingPlaceNoticeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BookPagesFixture> fixture;

    BookProvider& books() { return fixture->books(); }

    QString snackText() {
        return fixture->snackBars().isShowing() ? fixture->snackBars().currentText() : QString();
    }

    BookContentView* openReader() {
        BookModel book;
        for (const BookModel& candidate : books().books()) {
            if (candidate.bookId == QLatin1String("2")) {
                book = candidate;
            }
        }
        fixture->navigator().pushNamed(AppRoutes::bookTable, book);
        AppRoutes::ArgumentMap argument;
        argument.insert(QStringLiteral("book"), book);
        auto* view = fixture->open<BookContentView>(AppRoutes::bookContent, argument);
        if (!view || !QTest::qWaitFor([this] { return !books().isLoading(); }, 10000)) {
            return nullptr;
        }
        return waitSettled(view->window()) ? view : nullptr;
    }

private Q_SLOTS:
    void init() {
        fixture = std::make_unique<BookPagesFixture>();
        fixture->throughProxy = true;
        QString error;
        QVERIFY2(fixture->signIn(SignInFixture::kCompleteUser, &error), qPrintable(error));
    }

    void cleanup() { fixture.reset(); }

    void aPlaceNotSavedIsSaidInTheReaderAndOnLeaving() {
        BookContentView* view = openReader();
        QVERIFY(view);
        fixture->proxy->add(FaultRule::answer("PUT", kSavePath, 503, R"({"message":"sibuk"})"));
        press(view->nextSpreadButton());
        QTRY_COMPARE_WITH_TIMEOUT(snackText(), UnsavedPlaceNotice::kText, 10000);

        fixture->snackBars().hide();
        QTRY_COMPARE(snackText(), QString());
        press(view->appBar()->leadingButton());
        QTRY_COMPARE_WITH_TIMEOUT(fixture->navigator().routeNames().last(), AppRoutes::bookTable,
                                  10000);
        QTRY_COMPARE_WITH_TIMEOUT(snackText(), UnsavedPlaceNotice::kText, 10000);
        QVERIFY(books().hasPlaceNotSaved());
    }

    void aSavedPlaceSaysNothing() {
        BookContentView* view = openReader();
        QVERIFY(view);
        press(view->nextSpreadButton());
        QTRY_VERIFY_WITH_TIMEOUT(!books().debounceTimer().isActive(), 5000);
        press(view->appBar()->leadingButton());
        QTRY_VERIFY_WITH_TIMEOUT(!books().hasUnsavedProgress(), 10000);
        QCOMPARE(fixture->log->count("PUT", kSavePath), 1);
        QCOMPARE(snackText(), QString());
    }
};

QTEST_MAIN(ReadingPlaceNoticeTest)
#include "tst_reading_place_notice.moc"
