/*
 * Widget tests for ListLoadView, which shows a spinner, an empty-state view, a failure view with a
 * retry button, or caller-supplied rows, depending on a LoadState and whether rows exist. Each
 * test drives a LoadState through steps with loadAfter, passes it to showStatus, then checks which
 * child accessors return a widget and whether the rows are visible. ListLoadStatus::allOf, which
 * merges several loads behind one list, is checked on its own without a view. Other tests cover
 * the retry callback, rows standing in for the spinner, retrying when a page is uncovered, and
 * replacing rows. initTestCase loads fonts and sets the theme before any widget is built.
 */
#include "core/ui/app_scope.h"
#include "core/ui/navigator.h"
#include "presentation/providers/load_state.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/empty_state_view.h"
#include "presentation/widgets/list_load_view.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/refresh_failed_bar.h"
#include "presentation/widgets/retry_message_view.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace velora;

// Lets QTest::addColumn and QFETCH carry the Shown enum as a data-table column.
Q_DECLARE_METATYPE(velora::ListLoadStatus::Shown)

namespace {

// loadAfter uses this message for every "fail" step, so tests can require the failure view to show
// exactly this text and the refresh bar to contain it.
const QString kFailure = QStringLiteral("Gagal memuat materi: Server tidak dapat dihubungi.");
// Every view in these tests gets this look, so the empty view's text can be compared against
// kEmpty.text.
const ListLoadView::EmptyLook kEmpty{EmptyStateView::kNoDataPicture,
                                     EmptyStateView::kNoDataPictureHeight,
                                     QStringLiteral("Belum ada Aktivitas")};

// A load driven through its steps: "" not started, "run" under way, "ok" succeeded, "fail"
// failed, "ok,run" a reload after a success, "ok,fail" a failed reload after a success.
LoadState loadAfter(const QString& steps) {
    // A default LoadState is the not-started case; an empty steps string returns it untouched
    // because SkipEmptyParts yields no steps.
    LoadState load;
    // Unrecognised step names are skipped without error.
    for (const QString& step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("run")) {
            load.begin();
        } else if (step == QLatin1String("ok")) {
            // "ok" and "fail" each begin a fresh run first, so "ok,fail" is a completed success
            // followed by a completed failure, while "ok,run" leaves the second run under way.
            load.begin();
            load.succeed();
        } else if (step == QLatin1String("fail")) {
            load.begin();
            load.fail(kFailure);
        }
    }
    return load;
}

} // namespace

class ListLoadViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // QVERIFY in initTestCase aborts every test if the fonts fail to load.
        QVERIFY(AppFonts::load());
        AppTheme::setCurrent(lightTheme());
    }

    // Loading, failed and empty are told apart; rows always win over the state of the load.
    void showsWhatTheLoadAllows_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("hasRows");
        QTest::addColumn<ListLoadStatus::Shown>("shown");
        QTest::addColumn<bool>("refreshFailed");
        using S = ListLoadStatus::Shown;
        // Without rows, "not started" and "running" both count as Loading, so the empty view never
        // appears before a load has finished.
        QTest::newRow("not loaded yet") << "" << false << S::Loading << false;
        QTest::newRow("first load under way") << "run" << false << S::Loading << false;
        QTest::newRow("first load failed") << "fail" << false << S::Failed << false;
        QTest::newRow("retry under way after a failure")
            << "fail,run" << false << S::Loading << false;
        QTest::newRow("succeeded with nothing") << "ok" << false << S::Empty << false;
        // A failure after an earlier success is still Failed, not Empty, and raises no refresh bar
        // because there are no rows to keep.
        QTest::newRow("failed after a success, nothing")
            << "ok,fail" << false << S::Failed << false;
        // With rows present, every state shows Rows; only the state of the last step decides
        // whether the refresh-failed bar appears.
        QTest::newRow("succeeded with rows") << "ok" << true << S::Rows << false;
        QTest::newRow("reload under way with rows") << "ok,run" << true << S::Rows << false;
        // The only case with the bar: rows kept and the latest run failed.
        QTest::newRow("reload failed with rows") << "ok,fail" << true << S::Rows << true;
        // Starting a new run after the failed reload removes the bar again, as does a later
        // success.
        QTest::newRow("retry of a failed reload") << "ok,fail,run" << true << S::Rows << false;
        QTest::newRow("failed reload then success") << "ok,fail,ok" << true << S::Rows << false;
    }
    void showsWhatTheLoadAllows() {
        QFETCH(QString, steps);
        QFETCH(bool, hasRows);
        QFETCH(ListLoadStatus::Shown, shown);
        QFETCH(bool, refreshFailed);
        // The retry callback does nothing here; these checks concern only what is shown.
        ListLoadView view(kEmpty, [] {});
        auto* rows = new QLabel(QStringLiteral("rows"));
        view.setRows(rows);
        view.show();
        const LoadState load = loadAfter(steps);
        view.showStatus(load, hasRows);
        QCOMPARE(view.shown(), shown);
        // isVisibleTo(&view) checks visibility relative to the view, so the rows count as shown
        // only in the Rows case.
        QCOMPARE(rows->isVisibleTo(&view), shown == ListLoadStatus::Shown::Rows);
        // Each accessor returns nullptr unless its child is present, so exactly one of spinner,
        // empty view and failure view exists, matching the expected state; Rows has none of them.
        QCOMPARE(view.spinner() != nullptr, shown == ListLoadStatus::Shown::Loading);
        QCOMPARE(view.emptyView() != nullptr, shown == ListLoadStatus::Shown::Empty);
        QCOMPARE(view.failureView() != nullptr, shown == ListLoadStatus::Shown::Failed);
        if (view.failureView()) {
            QCOMPARE(view.failureView()->text(), kFailure);
            QVERIFY(view.failureView()->retryButton());
        }
        if (view.emptyView()) {
            QCOMPARE(view.emptyView()->text(), kEmpty.text);
        }
        QCOMPARE(view.refreshFailedBar() != nullptr, refreshFailed);
        if (view.refreshFailedBar()) {
            QVERIFY(view.refreshFailedBar()->text().contains(kFailure));
            // The bar's text begins with the fixed lead text and includes the load's failure
            // message.
            QVERIFY(view.refreshFailedBar()->text().startsWith(RefreshFailedBar::kLeadText));
        }
    }

    // Several loads behind one list: nothing is "empty" until all of them have succeeded.
    void severalLoadsAddUp_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<ListLoadStatus::Shown>("shown");
        using S = ListLoadStatus::Shown;
        // Empty is reached only when every load has succeeded.
        QTest::newRow("both succeeded") << "ok"
                                        << "ok" << S::Empty;
        QTest::newRow("one failed") << "ok"
                                    << "fail" << S::Failed;
        // A load still running outweighs a failed one, so the list stays Loading rather than
        // Failed.
        QTest::newRow("one still running, one failed") << "run"
                                                       << "fail" << S::Loading;
        // A load not yet started also counts as loading and keeps Empty away.
        QTest::newRow("one not loaded yet") << "ok"
                                            << "" << S::Loading;
    }
    void severalLoadsAddUp() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(ListLoadStatus::Shown, shown);
        const LoadState a = loadAfter(first);
        const LoadState b = loadAfter(second);
        // The status is built from pointers to the two local loads.
        const ListLoadStatus status = ListLoadStatus::allOf({&a, &b});
        // Without rows the merged state follows the table; with rows it is always Rows.
        QCOMPARE(status.shownFor(false), shown);
        QCOMPARE(status.shownFor(true), ListLoadStatus::Shown::Rows);
        // With rows, the refresh bar is wanted exactly in the cases that show Failed without rows.
        QCOMPARE(status.refreshFailed(true), shown == ListLoadStatus::Shown::Failed);
    }

    // "Coba Lagi" under the failure and on the line above kept rows both re-run the load, once.
    void retryButtonsRunTheRetry_data() {
        QTest::addColumn<bool>("hasRows");
        QTest::newRow("failure in place of the rows") << false;
        QTest::newRow("line above kept rows") << true;
    }
    void retryButtonsRunTheRetry() {
        QFETCH(bool, hasRows);
        int retries = 0;
        // The callback counts its calls so the test can require exactly one retry per click.
        ListLoadView view(kEmpty, [&retries] { ++retries; });
        view.setRows(new QLabel(QStringLiteral("rows")));
        view.show();
        // "ok,fail" gives a failure view when there are no rows and a refresh bar when there are,
        // so the chosen button exists in both rows of the table.
        const LoadState load = loadAfter(QStringLiteral("ok,fail"));
        view.showStatus(load, hasRows);
        // The two retry buttons come from different widgets, so both are cast to the shared
        // QAbstractButton base.
        QAbstractButton* button =
            hasRows ? static_cast<QAbstractButton*>(view.refreshFailedBar()->retryButton())
                    : static_cast<QAbstractButton*>(view.failureView()->retryButton());
        QVERIFY(button);
        // Both buttons carry the same label constant from RetryMessageView.
        QCOMPARE(button->text(), RetryMessageView::kRetryLabel);
        QTest::mouseClick(button, Qt::LeftButton);
        // QTRY_COMPARE allows the click to be handled through the event loop before the count is
        // checked.
        QTRY_COMPARE(retries, 1);
    }

    // The rows widget can stand in for the busy view (the page draws it as skeletons).
    void rowsCanShowWhileTheFirstLoadRuns() {
        ListLoadView view(kEmpty, [] {});
        auto* rows = new QLabel(QStringLiteral("skeleton rows"));
        view.setRows(rows);
        // With this option the rows stay visible during the first load, and the spinner is not
        // created.
        view.setRowsShowWhileLoading(true);
        view.show();
        view.showStatus(loadAfter(QStringLiteral("run")), false);
        QCOMPARE(view.shown(), ListLoadStatus::Shown::Loading);
        QVERIFY(rows->isVisibleTo(&view));
        QVERIFY(!view.spinner());
        // A failure still hides the rows and shows the failure view, even with the option on.
        view.showStatus(loadAfter(QStringLiteral("fail")), false);
        QVERIFY(!rows->isVisibleTo(&view));
        QVERIFY(view.failureView());
    }

    // A page the student comes back to reloads a list that stands failed, and only then.
    void comingBackToThePageRetriesAFailedList_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("retries");
        QTest::newRow("failed") << "fail" << 1;
        QTest::newRow("succeeded with nothing") << "ok" << 0;
        QTest::newRow("loading") << "run" << 0;
    }
    void comingBackToThePageRetriesAFailedList() {
        QFETCH(QString, steps);
        QFETCH(int, retries);
        // The scope supplies the navigator whose stack changes trigger the retry check.
        AppScope scope(std::make_unique<StateHost>());
        scope.resize(400, 300);
        Navigator& navigator = scope.navigator();
        // Any named route resolves to a blank widget, so "/other" can be pushed to cover the page.
        navigator.setRouteFactory([](const RouteSettings&) { return new QWidget; });
        scope.show();
        int runs = 0;
        auto* page = new QWidget;
        // The view is a child of the page, so pushing the page puts the view on top of the stack.
        auto* view = new ListLoadView(
            kEmpty, [&runs] { ++runs; }, page);
        navigator.push(page);
        view->showStatus(loadAfter(steps), false);
        navigator.pushNamed(QStringLiteral("/other"));
        // Covering the page must not start a retry.
        QCOMPARE(runs, 0);
        // Uncovering the page retries only when the list stands failed, as the data table expects.
        navigator.pop();
        QTRY_COMPARE(runs, retries);
        // Once more on top without having been covered: no further run.
        Q_EMIT navigator.stackChanged();
        // Pending events are processed first so that any retry would already have happened before
        // the plain compare.
        QCoreApplication::processEvents();
        QCOMPARE(runs, retries);
    }

    // Replacing the rows removes the earlier ones.
    void newRowsReplaceTheOld() {
        ListLoadView view(kEmpty, [] {});
        // The QPointer becomes null once the first label is deleted.
        QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
        view.setRows(first);
        view.setRows(new QLabel(QStringLiteral("second")));
        // QTRY_VERIFY waits, since the old rows may be deleted through the event loop rather than
        // at once.
        QTRY_VERIFY(!first);
        QCOMPARE(qobject_cast<QLabel*>(view.rows())->text(), QStringLiteral("second"));
    }
};

// QTEST_MAIN creates the application object and runs the private slots; the moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ListLoadViewTest)
#include "tst_list_load_view.moc"
