/*
 * Each test gets a fresh ExamPageFixture from init and closes it in cleanup. It opens exam "1",
 * presses through the screens and saves a screenshot once the window settles. examPage walks
 * through an answer, a doubt mark, the drawer, a jump to the fifth question, the question list and
 * the finish dialog. examPageDark shoots one question in the dark theme and toggles back.
 * completionPage runs at a wide and a narrow size and calls tryOnService with -5 before opening
 * the exam, which should show the completion page.
 */
#include "features/exam/cbt/views/cbt_question_list_view.h"
#include "features/exam/cbt/views/cbt_question_view.h"
#include "features/exam/gamification/views/gamification_view.h"
#include "features/exam/widgets/doubt_toggle.h"
#include "features/exam/widgets/option_card.h"
#include "features/exam/widgets/question_grid.h"
#include "features/exam/widgets/question_number_widget.h"
#include "features/exam/widgets/step_button.h"
#include "presentation/themes/theme_notifier.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/primary_button.h"
#include "support/exam_page_fixture.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QCheckBox>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

using namespace velora;
using namespace velora::test;

// Pictures of the exam page (question, drawer, question list, finish dialog) and of the
// completion page.
class ScreenshotTourExam : public QObject {
    Q_OBJECT

    ExamPageFixture fixture;

    void save(const QString& name) {
        QVERIFY(waitSettled(fixture.harness->window()));
        const QString path = saveScreenshot(fixture.harness->window(), name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        // The saved picture must be the window's size, so a scaled or cropped capture fails.
        QCOMPARE(QImage(path).size(), fixture.harness->window()->size());
    }

private Q_SLOTS:
    void init() { QVERIFY(fixture.open()); }
    void cleanup() { fixture.close(); }

    void examPage() {
        // QPointer becomes null if the view is deleted.
        QPointer<CbtView> page = fixture.openExam(fixture.exam("1"));
        QTRY_VERIFY(page->questionView());
        // Picks the second option, then ticks the doubt box; the doubt state is polled because it
        // may update later.
        press(page->questionView()->optionCards().at(1));
        press(page->questionView()->doubtToggle()->checkBox());
        QTRY_VERIFY(page->questionView()->doubtToggle()->isDoubtful());
        save("exam_question");

        // Moving to index 1 and answering there means the drawer opens with the first two
        // questions both touched.
        press(page->questionView()->forwardButton());
        QTRY_COMPARE(page->questionView()->questionIndex(), 1);
        press(page->questionView()->optionCards().at(0));
        press(page->questionView()->drawerButton());
        save("exam_drawer");

        // The fifth box jumps to index 4, and the check after pressing forward waits for the
        // question list view to exist.
        press(page->questionView()->drawerGrid()->boxes().at(4));
        QTRY_COMPARE(page->questionView()->questionIndex(), 4);
        press(page->questionView()->forwardButton());
        QTRY_VERIFY(page->questionListView());
        save("exam_question_list");

        press(page->questionListView()->finishButton());
        // Waits until the top route is a dialog before the shot.
        QTRY_COMPARE(fixture.harness->navigator().topKind(), RouteKind::Dialog);
        save("exam_finish_dialog");
    }

    void examPageDark() {
        ThemeNotifier& theme = fixture.harness->state().read<ThemeNotifier>();
        // QCoro::waitFor blocks until the toggle finishes; the final toggle restores the previous
        // theme for later tests.
        QCoro::waitFor(theme.toggleTheme());
        QTRY_VERIFY(theme.isDarkMode());
        QPointer<CbtView> page = fixture.openExam(fixture.exam("1"));
        QTRY_VERIFY(page->questionView());
        press(page->questionView()->optionCards().at(2));
        save("exam_question_dark");
        QCoro::waitFor(theme.toggleTheme());
    }

    void completionPage_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("wide") << QSize(1280, 800);
        QTest::newRow("narrow") << QSize(420, 760);
    }

    void completionPage() {
        QFETCH(QSize, window);
        // Resized before the exam opens, so the completion page first lays out at the row's size.
        fixture.harness->window()->resize(window);
        fixture.tryOnService(-5);
        QPointer<CbtView> page = fixture.openExam(fixture.exam("1"));
        QTRY_VERIFY(page->completionView());
        // Waits until the completion controller's animation has stopped, so the picture shows its
        // end state.
        QTRY_COMPARE(page->completionView()->controller()->state(), QAbstractAnimation::Stopped);
        // The data tag, wide or narrow, is appended to the file name.
        save(QStringLiteral("exam_completion_") + QTest::currentDataTag());
    }
};

QTEST_MAIN(ScreenshotTourExam)
#include "tst_screenshot_tour_exam.moc"
