/*
 * Opens the exam fixture, finds a passed submission for exam "2" and pushes its review page. It
 * saves pictures of the first question shown, of question index 4, of the open drawer, and of
 * question 4 in the dark theme. Before each save it waits for the window to settle, and each saved
 * picture must match the window's size.
 */
#include "features/exam/history/views/cbt_history_view.h"
#include "features/exam/history/views/history_question_view.h"
#include "features/exam/widgets/side_drawer.h"
#include "presentation/themes/theme_notifier.h"
#include "support/exam_page_fixture.h"
#include "support/screenshot.h"
#include "support/settled.h"
#include "support/ui_driving.h"

#include <QImage>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

// Pictures of the review page: a right answer, a wrong one, the drawer, and the dark theme.
class ScreenshotTourReview : public QObject {
    Q_OBJECT

    ExamPageFixture fixture;
    // A QPointer, so it becomes null if the pushed page is destroyed.
    QPointer<CbtHistoryView> page;

    void save(const QString& name) {
        QVERIFY(waitSettled(fixture.harness->window()));
        const QString path = saveScreenshot(fixture.harness->window(), name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        QCOMPARE(QImage(path).size(), fixture.harness->window()->size());
    }

    bool openReview() {
        for (const ExamSubmissionModel& submission : fixture.exams().submissions()) {
            // Only the first passed submission of exam "2" is opened; with none, openReview
            // returns false and the test fails.
            if (submission.examId == "2" && submission.isPassed()) {
                fixture.harness->navigator().pushNamed(AppRoutes::examCbtHistory, submission);
                page = qobject_cast<CbtHistoryView*>(fixture.harness->navigator().topPage());
                // False when the pushed page is not a CbtHistoryView or its question view does not
                // appear within 10 seconds.
                return page && QTest::qWaitFor([this] { return page->questionView(); }, 10000);
            }
        }
        return false;
    }

private Q_SLOTS:
    void init() { QVERIFY(fixture.open()); }
    void cleanup() { fixture.close(); }

    void reviewPage() {
        QVERIFY(openReview());
        save("review_right_answer");
        // Index 4 is polled until the question view reports it, before the picture.
        page->_navigateToQuestion(4);
        QTRY_COMPARE(page->questionView()->shown().index, 4);
        save("review_wrong_answer");
        press(page->drawerButton());
        QVERIFY(page->drawer()->isOpen());
        save("review_drawer");
    }

    void reviewPageDark() {
        ThemeNotifier& theme = fixture.harness->state().read<ThemeNotifier>();
        QCoro::waitFor(theme.toggleTheme());
        QTRY_VERIFY(theme.isDarkMode());
        QVERIFY(openReview());
        page->_navigateToQuestion(4);
        QTRY_COMPARE(page->questionView()->shown().index, 4);
        save("review_wrong_answer_dark");
        // Toggled back so the dark theme does not carry over.
        QCoro::waitFor(theme.toggleTheme());
    }
};

QTEST_MAIN(ScreenshotTourReview)
#include "tst_screenshot_tour_review.moc"
