/*
 * Exercises SwipePageView with three label pages built lazily from Pages::builders, driven by
 * drags, wheel notches, keys and a shared TabController. init builds a fresh window, view and set
 * of build counts for each test, and shows the window before any input is sent. Page turns animate
 * and pages are built or dropped as the view settles, so tests poll settled() after each turn. The
 * checks then read currentIndex, position, the page widgets and how many times each builder ran.
 */
#include "presentation/widgets/swipe_page_view.h"
#include "presentation/widgets/tab_controller.h"
#include "presentation/widgets/tab_strip.h"
#include "presentation/widgets/tab_strip_button.h"
#include "support/ui_driving.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace velora;
using namespace velora::test;

namespace {

// Pages that count how often they were built; page `keptIndex` keeps itself alive.
struct Pages {
    // One build count per page; the size of this list sets how many builders there are, three
    // here.
    QList<int> built{0, 0, 0};
    // -1 means no page sets the keep-alive property.
    int keptIndex = -1;

    // Each builder captures this and its index. `pages = Pages{}` resets the counts inside the
    // same member object, so the captured pointer stays valid.
    QList<SwipePageView::PageBuilder> builders() {
        QList<SwipePageView::PageBuilder> list;
        for (int i = 0; i < built.size(); ++i) {
            list << [this, i]() -> QWidget* {
                ++built[i];
                auto* label = new QLabel(QStringLiteral("page %1").arg(i));
                // Only the page at keptIndex is marked to survive being scrolled away.
                label->setProperty(SwipePageView::kKeepAliveProperty, i == keptIndex);
                return label;
            };
        }
        return list;
    }
};

// Tests poll this with QTRY_VERIFY after each turn, because index and page checks are only stable
// once no animation is running.
bool settled(const SwipePageView& view) {
    return !view.isAnimating();
}

} // namespace

class SwipePageViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    SwipePageView* view = nullptr;
    Pages pages;

private Q_SLOTS:
    void init() {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        auto* layout = new QVBoxLayout(window.get());
        // Zero margins make the view fill the window, so each page's geometry can be compared with
        // view->rect().
        layout->setContentsMargins(0, 0, 0, 0);
        view = new SwipePageView(window.get());
        layout->addWidget(view);
        pages = Pages{};
        view->setPages(pages.builders());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    // Each value is the signed share passed to swipe(). As the rows show, negative shares move to
    // higher indices, the index stays within 0 to 2, and a share of -0.1 is too short to turn.
    void dragTurnsPagesFromAnywhereOnThePage_data() {
        QTest::addColumn<QList<qreal>>("swipes");
        QTest::addColumn<int>("expected");
        QTest::newRow("one to the left") << QList<qreal>{-0.5} << 1;
        QTest::newRow("two to the left") << QList<qreal>{-0.5, -0.5} << 2;
        QTest::newRow("past the last page") << QList<qreal>{-0.5, -0.5, -0.5} << 2;
        QTest::newRow("there and back") << QList<qreal>{-0.5, -0.5, 0.5} << 1;
        QTest::newRow("a short drag snaps back") << QList<qreal>{-0.1} << 0;
        QTest::newRow("before the first page") << QList<qreal>{0.5} << 0;
    }

    void dragTurnsPagesFromAnywhereOnThePage() {
        QFETCH(QList<qreal>, swipes);
        QFETCH(int, expected);
        for (qreal share : swipes) {
            // Dragged over the page's own label, which does not take presses.
            swipe(view->page(view->currentIndex()), share);
            QTRY_VERIFY(settled(*view));
        }
        QCOMPARE(view->currentIndex(), expected);
        // position is a qreal that equals the index exactly once the view has settled.
        QCOMPARE(view->position(), qreal(expected));
        QVERIFY(view->page(expected)->isVisible());
        QCOMPARE(view->page(expected)->geometry(), view->rect());
    }

    // A 120 delta, vertical or horizontal, turns one page; negative deltas advance and positive
    // ones go back. Two 60 deltas add up to one notch.
    void wheelAndKeysTurnPages() {
        turnWheel(view, QPoint(0, -120));
        QCOMPARE(view->currentIndex(), 1);
        turnWheel(view, QPoint(-120, 0));
        QCOMPARE(view->currentIndex(), 2);
        turnWheel(view, QPoint(0, 120));
        QCOMPARE(view->currentIndex(), 1);
        // Half a notch does nothing yet; the second half completes it.
        turnWheel(view, QPoint(0, -60));
        QCOMPARE(view->currentIndex(), 1);
        turnWheel(view, QPoint(0, -60));
        QCOMPARE(view->currentIndex(), 2);

        // The key clicks are sent after the view has taken focus.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(view->currentIndex(), 1);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->currentIndex(), 2);
    }

    // With vertical turning off, a vertical notch leaves the index at 0, while a horizontal notch
    // still turns to 1.
    void verticalWheelCanBeLeftToThePages() {
        view->setVerticalWheelTurnsPages(false);
        turnWheel(view, QPoint(0, -120));
        QCOMPARE(view->currentIndex(), 0);
        turnWheel(view, QPoint(-120, 0));
        QCOMPARE(view->currentIndex(), 1);
    }

    // Setting the pages builds only the visible page 0. Settling on 1 builds page 1 and keeps page
    // 0 hidden, since it is kept alive. Settling on 2 drops page 1, so returning to 0 passes
    // through 1 and builds it a second time.
    void pagesAreBuiltWhenSeenAndDroppedUnlessKeptAlive() {
        pages = Pages{};
        pages.keptIndex = 0;
        view->setPages(pages.builders());
        QCOMPARE(pages.built, (QList<int>{1, 0, 0}));

        view->animateToPage(1);
        QTRY_VERIFY(settled(*view));
        QCOMPARE(pages.built, (QList<int>{1, 1, 0}));
        QVERIFY(view->page(0)); // kept alive
        QVERIFY(!view->page(0)->isVisible());

        view->animateToPage(2);
        QTRY_VERIFY(settled(*view));
        QVERIFY(!view->page(1)); // dropped once the view settled
        view->animateToPage(0);
        QTRY_VERIFY(settled(*view));
        // Going back past page 1 builds it anew; page 0 was never rebuilt.
        QCOMPARE(pages.built, (QList<int>{1, 2, 1}));
        QVERIFY(!view->page(2));
    }

    // The view and the strip share one controller, so a tab click moves the view, and a swipe back
    // checks the matching tab.
    void viewAndTabStripFollowOneController() {
        TabController controller(3, 0);
        view->setTabController(&controller);
        auto* strip = new TabStrip(&controller, {"A", "B", "C"}, window.get());
        window->layout()->addWidget(strip);
        QTRY_VERIFY(strip->isVisible());

        clickThroughWindow(strip->tab(2));
        // The controller and the view report index 2 at once, before the animation has ended.
        QCOMPARE(controller.index(), 2);
        QCOMPARE(view->currentIndex(), 2);
        QVERIFY(strip->tab(2)->isChecked());

        QTRY_VERIFY(settled(*view));
        swipe(view->page(2), 0.5);
        QTRY_VERIFY(settled(*view));
        QCOMPARE(controller.index(), 1);
        QVERIFY(strip->tab(1)->isChecked());
        QVERIFY(!strip->tab(2)->isChecked());
    }

    // Setting the controller on a view at 0 moves it straight to 2 and emits currentIndexChanged
    // once. animateTo(7) then stays at 2 and emits no second signal.
    void controllerStartsOnItsIndex() {
        TabController controller(3, 2);
        QSignalSpy changes(view, &SwipePageView::currentIndexChanged);
        view->setTabController(&controller);
        QCOMPARE(view->currentIndex(), 2);
        QCOMPARE(view->position(), 2.0);
        controller.animateTo(7); // clamped to the last tab: no change
        QCOMPARE(controller.index(), 2);
        QCOMPARE(changes.count(), 1);
    }
};

QTEST_MAIN(SwipePageViewTest)
#include "tst_swipe_page_view.moc"
