/*
 * Tests the catalogue search page against a development service that is started and signed into
 * before each test and dropped after it. openSearch pushes the page and waits until both catalogue
 * loads have notified and five hit cards show. The tests then type queries, switch the kind chips,
 * pull to refresh and open hits. They check the shown titles, the routes pushed and the requests
 * counted by ServiceRequestLog.
 */
#include "core/async/fire_and_forget.h"
#include "core/routes/app_routes.h"
#include "core/ui/snack_bar_host.h"
#include "features/search/views/search_view.h"
#include "features/search/widgets/filter_chip.h"
#include "features/search/widgets/label_chip.h"
#include "features/search/widgets/search_hit_card.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/providers/search_provider.h"
#include "presentation/widgets/alert_dialog_widget.h"
#include "presentation/widgets/dialog_action_button.h"
#include "presentation/widgets/exam_card.h"
#include "presentation/widgets/exam_name_plate.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "presentation/widgets/search_field.h"
#include "support/client_requests.h"
#include "support/service_request_log.h"
#include "support/signed_in_student.h"
#include "support/ui_driving.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

namespace {

// Keeps the titles in card order, so comparing with a list checks the order as well as the
// contents.
QStringList titlesOf(const QList<SearchHitCard*>& cards) {
    QStringList titles;
    for (const SearchHitCard* card : cards) {
        titles << searchHitTitle(card->hit());
    }
    return titles;
}

// The first card whose title matches wins; null when none does, which the tests use both as a
// failure and as a wait condition.
SearchHitCard* cardTitled(SearchView* view, const QString& title) {
    for (SearchHitCard* card : view->hitCards()) {
        if (searchHitTitle(card->hit()) == title) {
            return card;
        }
    }
    return nullptr;
}

// The three books and two exams of major 1, in the exact order the page is expected to list them
// for an empty query.
const QStringList kEverything{"Dasar-Dasar Pemrograman", "Jaringan Komputer", "Struktur Data",
                              "Try Out Algoritma dan Pemrograman", "Try Out Basis Data"};

} // namespace

// The catalogue search page driven against the development service as the demo student
// (major 1: three books, two exams).
class SearchPageTest : public QObject {
    Q_OBJECT

    SignInFixture fixture;

    Navigator& navigator() const { return fixture.harness->navigator(); }
    template <typename T> T& read() const { return fixture.harness->state().read<T>(); }

    // True only when neither provider is loading and both lists hold something, so an empty list
    // counts as unsettled and makes a wait time out.
    bool listsSettled() const {
        return !read<BookProvider>().isLoading() && !read<ExamProvider>().isLoading() &&
               !read<BookProvider>().books().isEmpty() && !read<ExamProvider>().exams().isEmpty();
    }

    // Opens the page and waits for the two loads it starts to end: the book load notifies four
    // times (its start, the categories' start and end, its end), the exam load twice.
    SearchView* openSearch() {
        // The spies are made before the push; otherwise the notifications fired as the page starts
        // its loads would be missed.
        QSignalSpy bookChanges(&read<BookProvider>(), &BookProvider::changed);
        QSignalSpy examChanges(&read<ExamProvider>(), &ExamProvider::changed);
        navigator().pushNamed("/search");
        auto* view = qobject_cast<SearchView*>(navigator().topPage());
        // The wait also needs five hit cards, so a view whose lists are loaded but not yet drawn
        // is not returned; after ten seconds null is returned and the caller's QVERIFY fails.
        const bool settled = view && QTest::qWaitFor(
                                         [&] {
                                             return bookChanges.count() >= 4 &&
                                                    examChanges.count() >= 2 && listsSettled() &&
                                                    view->hitCards().size() == 5;
                                         },
                                         10000);
        return settled ? view : nullptr;
    }

private Q_SLOTS:
    // Each test gets its own service and sign-in and waits for both lists to load once before any
    // page is opened.
    void init() {
        QString error;
        QVERIFY2(fixture.startService(&error), qPrintable(error));
        QVERIFY(signInStudent(fixture));
        QTRY_VERIFY_WITH_TIMEOUT(listsSettled(), 10000);
    }

    void cleanup() {
        fixture.close();
        // Dropping the service after closing means init starts a new one for the next test.
        fixture.service.reset();
    }

    void openingLoadsTheListsAndStartsAfresh() {
        SearchProvider& search = read<SearchProvider>();
        // An old query and the exam filter are left in the provider, so the checks below show that
        // opening the page resets both.
        search.performSearch("lama");
        search.setFilter(SearchFilter::exam);
        // Made before openSearch, so it counts only the requests sent by opening the page: one per
        // list.
        ServiceRequestLog log;
        SearchView* view = openSearch();
        QVERIFY(view);
        QCOMPARE(search.query(), QString());
        QCOMPARE(search.filter(), SearchFilter::all);
        QVERIFY(view->chip(SearchFilter::all)->isChecked());
        QVERIFY(!view->chip(SearchFilter::exam)->isChecked());
        QLineEdit* edit = view->searchField()->lineEdit();
        QCOMPARE(edit->text(), QString());
        QCOMPARE(edit->placeholderText(), "Cari materi atau latihan...");
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(log.count("GET", "/api/book/findByMajorId/1"), 1);
        QCOMPARE(log.count("GET", "/api/exam/findByMajorId/1"), 1);
    }

    void emptyQueryListsEverythingWithItsChips() {
        SearchView* view = openSearch();
        QVERIFY(view);
        QCOMPARE(titlesOf(view->hitCards()), kEverything);
        struct Chips {
            const char* title;
            const char* kind;
            const char* detail;
        };
        // For each listed hit the kind chip's text and colour follow whether it is a book (Materi)
        // or an exam, and the second chip shows the hit's own detail text.
        const Chips expected[] = {
            {"Struktur Data", "Materi", "Pemrograman"},
            {"Jaringan Komputer", "Materi", "Jaringan dan Sistem"},
            {"Try Out Basis Data", "Latihan Soal", "Paket B"},
        };
        for (const Chips& chips : expected) {
            SearchHitCard* card = cardTitled(view, chips.title);
            QVERIFY2(card, chips.title);
            QCOMPARE(card->kindChip()->text(), chips.kind);
            QCOMPARE(card->detailChip()->text(), chips.detail);
            QCOMPARE(card->kindChip()->background(), QString(chips.kind) == "Materi"
                                                         ? SearchHitCard::kBookColor
                                                         : SearchHitCard::kExamColor);
        }
    }

    // An exam without a picture shows its name on the exam card's blue, the control its card
    // shows; only a picture that fails to load shows the missing-picture box.
    void aCoverlessExamShowsItsNamePlate_data() {
        // Only the thumbnail varies: unset and empty both give the name plate, and a file name
        // gives a picture instead.
        QTest::addColumn<bool>("hasThumbnail");
        QTest::addColumn<QString>("thumbnail");
        QTest::addColumn<bool>("plate");
        QTest::newRow("no thumbnail") << false << QString() << true;
        QTest::newRow("empty thumbnail") << true << QString() << true;
        QTest::newRow("with a thumbnail") << true << "sampul.png" << false;
    }

    void aCoverlessExamShowsItsNamePlate() {
        QFETCH(bool, hasThumbnail);
        QFETCH(QString, thumbnail);
        QFETCH(bool, plate);
        ExamModel exam;
        exam.examId = "9";
        exam.examName = "Try Out Kalkulus";
        exam.examType = "Paket C";
        if (hasThumbnail) {
            exam.examThumbnail = thumbnail;
        }
        SearchHitCard card(exam, exam.examType);
        auto* namePlate = qobject_cast<ExamNamePlate*>(card.cover());
        QCOMPARE(namePlate != nullptr, plate);
        QCOMPARE(card.picture() == nullptr, plate);
        // Whichever cover is shown, it keeps the card's fixed picture size.
        QCOMPARE(card.cover()->size(),
                 QSize(SearchHitCard::kPictureWidth, SearchHitCard::kPictureHeight));
        if (!plate) {
            return;
        }
        QCOMPARE(namePlate->nameLabel()->text(), exam.examName);
        // A standalone ExamCard of the same exam is built for comparison: its header plate must
        // match the search card's plate in both text and font.
        ExamCard examCard(exam);
        auto* header = examCard.findChild<ExamNamePlate*>();
        QVERIFY(header);
        QCOMPARE(header->nameLabel()->text(), exam.examName);
        QCOMPARE(header->nameLabel()->font(), namePlate->nameLabel()->font());
    }

    void typingAndTheKindFilter() {
        SearchView* view = openSearch();
        QVERIFY(view);
        SearchField* field = view->searchField();
        QVERIFY(!field->clearButton()->isVisible());
        typeInto(field->lineEdit(), "DATA");
        // Matching ignores case: DATA finds "Struktur Data" and "Try Out Basis Data".
        QTRY_COMPARE(titlesOf(view->hitCards()),
                     (QStringList{"Struktur Data", "Try Out Basis Data"}));
        QVERIFY(field->clearButton()->isVisible());
        // A chip filters the hits of the query already typed; the checked states show that only
        // one chip is checked at a time.
        press(view->chip(SearchFilter::book));
        QCOMPARE(read<SearchProvider>().filter(), SearchFilter::book);
        QVERIFY(view->chip(SearchFilter::book)->isChecked());
        QVERIFY(!view->chip(SearchFilter::all)->isChecked());
        QCOMPARE(titlesOf(view->hitCards()), QStringList{"Struktur Data"});
        press(view->chip(SearchFilter::exam));
        QCOMPARE(titlesOf(view->hitCards()), QStringList{"Try Out Basis Data"});

        // Only exams hold "try out": books only shows the empty-result message.
        field->lineEdit()->clear();
        typeInto(field->lineEdit(), "try out");
        press(view->chip(SearchFilter::book));
        // With nothing left after the filter, the page reports no result and holds no cards.
        QVERIFY(view->isShowingNoResult());
        QVERIFY(view->hitCards().isEmpty());
        QTRY_VERIFY(shownLabel(view, SearchView::kNoResultText));
        press(view->chip(SearchFilter::exam));
        QCOMPARE(titlesOf(view->hitCards()),
                 (QStringList{"Try Out Algoritma dan Pemrograman", "Try Out Basis Data"}));

        // The clear button empties both the field and the provider's query and then hides itself;
        // pressing the all chip again brings back every hit.
        press(field->clearButton());
        QCOMPARE(read<SearchProvider>().query(), QString());
        QCOMPARE(field->text(), QString());
        QTRY_VERIFY(!field->clearButton()->isVisible());
        press(view->chip(SearchFilter::all));
        QCOMPARE(titlesOf(view->hitCards()), kEverything);
    }

    void aTypedQueryShowsSkeletonsWhileListsLoad() {
        SearchView* view = openSearch();
        QVERIFY(view);
        BookProvider& books = read<BookProvider>();
        // An empty query keeps its list while loading.
        fireAndForget(books.fetchBooks());
        QVERIFY(books.isLoading());
        QVERIFY(!view->isShowingSkeleton());
        QCOMPARE(view->hitCards().size(), 5);
        QTRY_VERIFY_WITH_TIMEOUT(listsSettled(), 10000);

        typeInto(view->searchField()->lineEdit(), "data");
        // With a query typed, the same reload hides the cards behind skeletons until both lists
        // settle, then shows the two matches for "data".
        fireAndForget(books.fetchBooks());
        QVERIFY(view->isShowingSkeleton());
        QVERIFY(view->hitCards().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(listsSettled(), 10000);
        QVERIFY(!view->isShowingSkeleton());
        QCOMPARE(view->hitCards().size(), 2);
    }

    void pullingDownReloadsTheLists() {
        SearchView* view = openSearch();
        QVERIFY(view);
        // Made after openSearch, so only the pull's reloads are counted: one request per list.
        ServiceRequestLog log;
        // Pressed beside the cards, on the column itself, and pulled down.
        dragBy(view->results()->viewport(), QPoint(6, 20), QPoint(0, 140));
        QTRY_VERIFY(log.count("GET", "/api/book/findByMajorId/1") == 1);
        QTRY_VERIFY(log.count("GET", "/api/exam/findByMajorId/1") == 1);
        // The pull must not open a hit; the search page stays on top.
        QCOMPARE(navigator().topPage(), view);
    }

    void anExamHitAsksBeforeTheExamStarts_data() {
        QTest::addColumn<QString>("query");
        // Run with and without a query, so a filtered card must open the same question as an
        // unfiltered one.
        QTest::newRow("without a query") << "";
        QTest::newRow("with a query") << "basis";
    }

    void anExamHitAsksBeforeTheExamStarts() {
        QFETCH(QString, query);
        SearchView* view = openSearch();
        QVERIFY(view);
        if (!query.isEmpty()) {
            typeInto(view->searchField()->lineEdit(), query);
        }
        // The card is waited for because it must be present after typing before it can be pressed.
        QTRY_VERIFY(cardTitled(view, "Try Out Basis Data"));
        // The timed exam starts only after the exam card's own question; "Tidak" stays here.
        press(cardTitled(view, "Try Out Basis Data"));
        QTRY_VERIFY(fixture.harness->top()->findChild<AlertDialogWidget*>());
        QCOMPARE(navigator().topKind(), RouteKind::Dialog);
        auto* dialog = fixture.harness->top()->findChild<AlertDialogWidget*>();
        QCOMPARE(dialog->confirmButton()->text(), QString("Ya"));
        press(dialog->cancelButton());
        QTRY_COMPARE(navigator().topPage(), view);
        // After "Tidak" the exam route was never pushed.
        QVERIFY(!navigator().routeNames().contains("/exam/cbt"));

        press(cardTitled(view, "Try Out Basis Data"));
        QTRY_VERIFY(fixture.harness->top()->findChild<AlertDialogWidget*>());
        dialog = fixture.harness->top()->findChild<AlertDialogWidget*>();
        press(dialog->confirmButton());
        QTRY_COMPARE(navigator().routeNames().last(), "/exam/cbt");
        // The exam route's argument is an ArgumentMap, and the exam is held under the "exam" key
        // in its own std::any, so two casts are needed; null from either fails the test.
        const auto* map = std::any_cast<AppRoutes::ArgumentMap>(
            &Navigator::settingsOf(navigator().topPage())->argument);
        QVERIFY(map);
        // The value is kept in a local so the pointer from the next any_cast stays valid while the
        // exam is read.
        const std::any held = map->value("exam");
        const auto* exam = std::any_cast<ExamModel>(&held);
        QVERIFY(exam);
        QCOMPARE(exam->examName, "Try Out Basis Data");
    }

    void aBookHitStartsItsSessionThenOpensTheTable() {
        SearchView* view = openSearch();
        QVERIFY(view);
        ServiceRequestLog log;
        press(cardTitled(view, "Jaringan Komputer"));
        // The book press first posts one read session and then pushes /book/table with the
        // BookModel itself as the argument; Jaringan Komputer is book "3".
        QTRY_COMPARE_WITH_TIMEOUT(navigator().routeNames().last(), "/book/table", 10000);
        const auto* book =
            std::any_cast<BookModel>(&Navigator::settingsOf(navigator().topPage())->argument);
        QVERIFY(book);
        QCOMPARE(book->bookId, "3");
        QCOMPARE(log.count("POST", "/api/book-read-session/create"), 1);
    }

    // A double tap on a book starts one session and opens one table of contents; once it is
    // open, the search takes taps again.
    void aDoubleTapOnABookOpensItOnce() {
        SearchView* view = openSearch();
        QVERIFY(view);
        ServiceRequestLog log;
        const QStringList before = navigator().routeNames();
        press(cardTitled(view, "Jaringan Komputer"));
        // The flag is already set after the first press, so the second press lands while the
        // opening is still under way.
        QVERIFY(view->isOpeningBook());
        press(cardTitled(view, "Jaringan Komputer"));
        QTRY_COMPARE_WITH_TIMEOUT(navigator().routeNames().last(), "/book/table", 10000);
        // Waits for client traffic to stop, so a late second push or request would show up in the
        // checks below.
        QVERIFY(waitClientQuiet());
        QCOMPARE(navigator().routeNames(), before + QStringList{"/book/table"});
        QCOMPARE(log.count("POST", "/api/book-read-session/create"), 1);
        QVERIFY(!view->isOpeningBook());
    }

    void aFailedSessionStartStaysWithASnackBar() {
        SearchView* view = openSearch();
        QVERIFY(view);
        fixture.service.reset(); // nothing answers any more
        press(cardTitled(view, "Struktur Data"));
        // The host is looked up from the view, so the snack bar checked is the one this page
        // shows.
        SnackBarHost* snackBars = SnackBarHost::of(view);
        QVERIFY(snackBars);
        // Ten seconds allows for the request to fail with nothing answering.
        QTRY_VERIFY_WITH_TIMEOUT(snackBars->isShowing(), 10000);
        // The sessions shown stay after their reload failed: renewing the session is what fails.
        QCOMPARE(snackBars->currentText(), QStringLiteral("Gagal menyinkronkan sesi baca."));
        QCOMPARE(navigator().topPage(), view);
        QCOMPARE(navigator().routeNames().last(), "/search");
        // The opening flag is cleared after the failure, so the page takes taps again.
        QVERIFY(!view->isOpeningBook());
    }
};

QTEST_MAIN(SearchPageTest)
#include "tst_search_page.moc"
