#include "core/ui/after_first_frame.h"

#include <QPixmap>
#include <QTest>
#include <QWidget>

using namespace velora;

// Work that the first screen does not need waits for the first frame, and runs once.
class AfterFirstFrameTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsOnceOnTheTurnAfterTheFirstPaint() {
        QWidget view;
        view.resize(200, 100);
        auto* screen = new QWidget(&view);
        screen->setAttribute(Qt::WA_OpaquePaintEvent);
        screen->resize(view.size());
        int runs = 0;
        AfterFirstFrame::run(&view, [&] { ++runs; });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0); // nothing drawn yet

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_COMPARE(runs, 1);
        view.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    // The host draws its first frame off the screen, before its window is shown.
    void aFrameDrawnOffTheScreenCounts() {
        QWidget view;
        view.resize(200, 100);
        int runs = 0;
        AfterFirstFrame::run(&view, [&] { ++runs; });
        QPixmap frame(view.size());
        view.render(&frame);
        QCOMPARE(runs, 0); // the pass is not over yet
        QTRY_COMPARE(runs, 1);
    }

    void paintsOfOtherWindowsDoNotCount() {
        QWidget view;
        QWidget other;
        other.resize(200, 100);
        int runs = 0;
        AfterFirstFrame::run(&view, [&] { ++runs; });
        QPixmap frame(other.size());
        other.render(&frame);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(AfterFirstFrameTest)
#include "tst_after_first_frame.moc"
