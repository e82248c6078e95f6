/*
 * Checks the activity tab of the main shell against the development service. Each test opens main
 * signed in, switches to the second bottom item and reads the ActivityView it finds there.
 * Scenario rows rewrite the demo data files before the app starts, and summary() flattens the
 * shown sections into title:ids strings that are compared with expected lists. Every comparison
 * waits for settled() first, because book and exam loads overlap. The last test routes traffic
 * through a fault proxy to hold a session update while the page redraws.
 */
#include "core/async/fire_and_forget.h"
#include "features/book/widgets/last_read_card.h"
#include "features/main/activity/views/activity_view.h"
#include "features/main/widgets/bottom_navigation_bar.h"
#include "features/main/widgets/bottom_navigation_item.h"
#include "presentation/providers/book_provider.h"
#include "presentation/providers/exam_provider.h"
#include "presentation/widgets/card_row_section.h"
#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/exam_card.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "support/activity_records.h"
#include "support/book_demo_data.h"
#include "support/client_requests.h"
#include "support/fault_proxy.h"
#include "support/main_shell_fixture.h"
#include "support/service_request_log.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QJsonArray>

using namespace velora;
using namespace velora::test;
namespace records = velora::test::activity_records;

namespace {
// Builds an ISO timestamp at 08:00 UTC on day n of one fixed month, padded to two digits, so a
// larger n is always later.
QString day(int n) {
    return QStringLiteral("2025-04-%1T08:00:00.000Z").arg(n, 2, 10, QChar('0'));
}
} // namespace

// The activity tab against the development service: which sections it shows, in which order,
// and what its refresh reloads.
class ActivityViewTest : public QObject {
    Q_OBJECT

    MainShellFixture fixture;

    // Reads a provider of type T from the harness's shared state.
    template <typename T> T& read() const { return fixture.harness->state().read<T>(); }
    // The shared loading flags are cleared by the first of two overlapping loads: the lists'
    // own loads tell when the last one has ended.
    bool settled() const {
        return !read<BookProvider>().isLoading() && !read<ExamProvider>().isLoading() &&
               !read<BookProvider>().booksLoad().isLoading() &&
               !read<ExamProvider>().examsLoad().isLoading();
    }

    // Returns null if main fails to open. Otherwise it presses bottom item 1 and casts the current
    // page, which also gives null if that page is not an ActivityView.
    ActivityView* openActivity() {
        if (!fixture.openMain(true)) {
            return nullptr;
        }
        press(fixture.mainView()->bottomBar()->item(1));
        return qobject_cast<ActivityView*>(fixture.mainView()->currentPage());
    }

    void startOnEditedData(const std::function<void(BookDemoData&)>& edit) {
        QString error;
        QVERIFY2(fixture.startOnEditedData(edit, &error), qPrintable(error));
    }

    // "title:card ids" per section, top to bottom.
    static QStringList summary(const ActivityView* view) {
        QStringList sections;
        for (const CardRowSection* section : view->sections()) {
            QStringList ids;
            for (QWidget* card : section->cards()) {
                // A last-read card adds its book id, and an exam card adds "done" when it shows
                // the finished form or "exam" otherwise; any other widget adds nothing.
                if (auto* lastRead = qobject_cast<LastReadCard*>(card)) {
                    ids << lastRead->book().bookId;
                } else if (auto* exam = qobject_cast<ExamCard*>(card)) {
                    ids << (exam->isFinishedForm() ? "done" : "exam");
                }
            }
            // For example, a section titled Terakhir dibaca holding book 2 gives "Terakhir
            // dibaca:2", and a section with no cards gives its title and a bare colon.
            sections << section->title() + ':' + ids.join(',');
        }
        return sections;
    }

private Q_SLOTS:
    void initTestCase() {
        QString error;
        // The service starts once; cleanup resets the fixture after every row.
        QVERIFY2(fixture.startService(&error), qPrintable(error));
    }

    void cleanup() {
        QString error;
        // Resets the fixture after each row, so edited data and a signed-in app never reach the
        // next one.
        QVERIFY2(fixture.reset(&error), qPrintable(error));
    }

    void sections_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("sectionView");
        QTest::addColumn<QStringList>("sections");
        // sectionView false means the empty state replaces the sections. true with an empty list
        // means the section view is shown but holds no section, as for finished ungraded tries.
        QTest::newRow("demo data")
            << "demo" << true << QStringList{"Terakhir dibaca:2", "Sudah dikerjakan:done,done"};
        QTest::newRow("nothing done") << "nothing" << false << QStringList{};
        QTest::newRow("one running try only")
            << "running" << true << QStringList{"Lanjutkan Latihan:exam"};
        QTest::newRow("finished ungraded tries only") << "ungraded" << true << QStringList{};
        // Books 101 to 112 are read on days 1 to 12, so the newest, 112, comes first and all
        // twelve are listed.
        QTest::newRow("twelve books read")
            << "twelve" << true
            << QStringList{"Terakhir dibaca:112,111,110,109,108,107,106,105,104,103,102,101"};
    }
    void sections() {
        QFETCH(QString, scenario);
        QFETCH(bool, sectionView);
        QFETCH(QStringList, sections);
        // The demo row keeps the stock data. Every other row overwrites all three session files,
        // leaving them empty except for what its scenario adds.
        if (scenario != "demo") {
            startOnEditedData([&scenario](BookDemoData& data) {
                QJsonArray sessions, submissions, examSessions;
                if (scenario == "running" || scenario == "ungraded") {
                    // One submission and one exam session for exam 3; the last argument marks the
                    // session as running only in the running row.
                    submissions.append(records::submission("3", "1", "", day(1)));
                    examSessions.append(records::examSession("3", "3", scenario == "running"));
                }
                if (scenario == "twelve") {
                    for (int id = 101; id <= 112; ++id) {
                        // Each book is added to the data so its read session can refer to it; book
                        // id minus 100 gives the day of reading.
                        data.addBook(QString::number(id), "1", QStringLiteral("Buku %1").arg(id));
                        sessions.append(
                            records::readSession(id, QString::number(id), day(id - 100)));
                    }
                }
                data.editFile("books/read_sessions.json",
                              [&sessions](QJsonArray& list) { list = sessions; });
                data.editFile("exam_submissions.json",
                              [&submissions](QJsonArray& list) { list = submissions; });
                data.editFile("exam_sessions.json",
                              [&examSessions](QJsonArray& list) { list = examSessions; });
            });
        }
        ActivityView* view = openActivity();
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        QTRY_COMPARE(view->showsSections(), sectionView);
        QTRY_COMPARE(summary(view), sections);
        // The empty state may be the scroll area's widget itself or a child of it. Either counts,
        // and one must be present exactly when no section view is shown.
        QCOMPARE(view->scrollArea()->widget()->findChild<EmptyStateView*>() != nullptr ||
                     qobject_cast<EmptyStateView*>(view->scrollArea()->widget()) != nullptr,
                 !sectionView);
    }

    void pullToRefreshReloadsBooksAndExamsOnly() {
        ActivityView* view = openActivity();
        QVERIFY(view);
        // Waits for the first load and for client quiet before creating the log, so only traffic
        // caused by the refresh is counted.
        QTRY_VERIFY_WITH_TIMEOUT(settled() && view->showsSections(), 10000);
        QVERIFY(waitClientQuiet());
        ServiceRequestLog log;
        view->scrollArea()->refresh();
        // Right after refresh() the area does not report refreshing, while the first section has
        // turned into a skeleton.
        QVERIFY(!view->scrollArea()->isRefreshing());
        QVERIFY(view->sections().first()->isSkeleton());
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        QTRY_VERIFY(!view->sections().first()->isSkeleton());
        // Exactly one book list and one exam list request for major 1.
        QTRY_COMPARE(log.count("GET", "/api/book/findByMajorId/1"), 1);
        QTRY_COMPARE(log.count("GET", "/api/exam/findByMajorId/1"), 1);
        // Every load has ended and nothing more is queued.
        QVERIFY(waitClientQuiet());
        // This refresh does not reload read sessions, notifications or banners.
        QCOMPARE(log.count("GET", "/api/book-read-session/findByUserId/1"), 0);
        QCOMPARE(log.count("GET", "/api/notification/getAll"), 0);
        QCOMPARE(log.count("GET", "/api/media/findByMediaType/BANNER"), 0);
    }

    // "Lanjut Membaca" stays busy until the reader has opened, also when the page redraws
    // meanwhile; a second press in between opens nothing more.
    void continueReadingStaysBusyUntilTheReaderOpens() {
        // A local proxy in front of the service; setting fixture.proxy before openActivity routes
        // the app through it, and both are undone at the end.
        FaultProxy faults;
        QVERIFY(faults.start(*fixture.service));
        fixture.proxy = &faults;
        // Looks the card up again on every call, because a redraw can replace the cards. It
        // returns the first last-read card in any section, or null.
        const auto firstCard = [this]() -> LastReadCard* {
            auto* view = qobject_cast<ActivityView*>(fixture.mainView()->currentPage());
            for (const CardRowSection* section :
                 view ? view->sections() : QList<CardRowSection*>()) {
                for (QWidget* card : section->cards()) {
                    if (auto* lastRead = qobject_cast<LastReadCard*>(card)) {
                        return lastRead;
                    }
                }
            }
            return nullptr;
        };
        ActivityView* view = openActivity();
        QVERIFY(view);
        QVERIFY(waitClientQuiet([this] { return settled(); }));
        QVERIFY(firstCard());
        // Holds replies to the session renewal PUT, so the continue action stays in flight; the
        // rule id is kept to count its matches later.
        const int renewals =
            faults.add(FaultRule::holdReply("PUT", "/api/book-read-session/update/*"));
        press(firstCard()->continueButton());
        // One held reply means the press sent its renewal and is now waiting on it.
        QTRY_COMPARE_WITH_TIMEOUT(faults.heldReplyCount(), 1, 10000);
        // The exam lists load again and the page redraws while the session is renewed.
        fireAndForget(read<ExamProvider>().fetchAllExams());
        // After the exam reload has settled, the renewal must still be held, so the redraw
        // happened while it was in flight.
        QTRY_VERIFY_WITH_TIMEOUT(settled() && faults.heldReplyCount() == 1, 10000);
        LastReadCard* card = firstCard();
        QVERIFY(card);
        QVERIFY(card->isLoading());
        // A second press on the redrawn card, which still shows loading, must not start another
        // renewal or open another reader.
        press(card->continueButton());
        faults.releaseReplies();
        QTRY_VERIFY_WITH_TIMEOUT(
            fixture.harness->navigator().routeNames().contains("/book/content"), 10000);
        QVERIFY(waitClientQuiet());
        // Despite two presses there is exactly one reader page and one renewal request.
        QCOMPARE(fixture.harness->navigator().routeNames().count("/book/content"), 1);
        QCOMPARE(faults.ruleMatchCount(renewals), 1);
        // Closes the app before clearing the proxy pointer, since faults is destroyed when this
        // function returns.
        fixture.close();
        fixture.proxy = nullptr;
    }
};

// Expands to a main() that creates the application object and runs every private slot as a test.
QTEST_MAIN(ActivityViewTest)
#include "tst_activity_view.moc"
