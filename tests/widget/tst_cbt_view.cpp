// The exam page driven as a student drives it, against the development service: the countdown,
// answering, doubt marks, the question grid, the question list, finishing and the completion
// page.
#include "core/ui/snack_bar_host.h"
#include "features/exam/cbt/views/cbt_question_list_view.h"
#include "features/exam/cbt/views/cbt_question_view.h"
#include "features/exam/gamification/views/completion_badge.h"
#include "features/exam/gamification/views/gamification_view.h"
#include "features/exam/widgets/doubt_toggle.h"
#include "features/exam/widgets/html_text_view.h"
#include "features/exam/widgets/option_card.h"
#include "features/exam/widgets/pill_widget.h"
#include "features/exam/widgets/question_grid.h"
#include "features/exam/widgets/question_number_widget.h"
#include "features/exam/widgets/side_drawer.h"
#include "features/exam/widgets/step_button.h"
#include "presentation/widgets/alert_dialog_widget.h"
#include "presentation/widgets/dialog_action_button.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/primary_button.h"
#include "support/client_requests.h"
#include "support/exam_page_fixture.h"
#include "support/service_request_log.h"
#include "support/ui_driving.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

using namespace velora;
using namespace velora::test;

class CbtViewTest : public QObject {
    Q_OBJECT

    ExamPageFixture fixture;
    QPointer<CbtView> page;

    ExamProvider& exams() { return fixture.exams(); }
    CbtQuestionView* question() const { return page ? page->questionView() : nullptr; }

    // Opens exam 1 (its newest try is graded, so a new try starts) on its first question.
    bool openNewTry() {
        page = fixture.openExam(fixture.exam("1"));
        return page &&
               QTest::qWaitFor([this] { return question() && question()->isVisible(); }, 10000);
    }

    bool showsQuestion(int index) const {
        return question() && question()->questionIndex() == index && question()->isVisible();
    }

    static QStringList selectedLetters(const CbtQuestionView* view) {
        QStringList letters;
        for (const OptionCard* card : view->optionCards()) {
            if (card->isSelected()) {
                letters << card->letter();
            }
        }
        return letters;
    }

private slots:
    void init() { QVERIFY(fixture.open()); }
    void cleanup() { fixture.close(); }

    void formatTime_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("hours, minutes, seconds") << 3725 << "01:02:05";
        QTest::newRow("under a minute") << 59 << "00:00:59";
        QTest::newRow("nothing left") << 0 << "00:00:00";
        QTest::newRow("a hundred hours") << 360000 << "100:00:00";
    }

    void formatTime() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(CbtView::_formatTime(seconds), text);
    }

    void aNewTryShowsItsFirstQuestionAndCountsDown() {
        QVERIFY(openNewTry());
        CbtQuestionView* view = question();
        QCOMPARE(view->appBar()->title(), QString("Try Out"));
        QCOMPARE(view->numberPill()->value(), QString("1"));
        QCOMPARE(view->examName(), QString("Try Out Algoritma dan Pemrograman"));
        QVERIFY(view->questionText()->plainText().contains("LIFO"));
        QStringList letters;
        for (const OptionCard* card : view->optionCards()) {
            letters << card->letter();
        }
        QCOMPARE(letters, QStringList({"A.", "B.", "C.", "D.", "E."}));
        QCOMPARE(view->optionCards().at(1)->text(), QString("B. Stack"));
        QVERIFY(!view->backButton()->isEnabled());
        QCOMPARE(view->backButton()->textColor(), StepButton::kDisabledText);
        QCOMPARE(view->forwardButton()->text(), QString("Lanjut"));
        QCOMPARE(view->bottomGap(), 100);

        // Just under the exam's 30 minutes, then one second less each second.
        const int first = page->secondsLeft();
        QVERIFY2(first > 29 * 60 && first < 30 * 60, qPrintable(QString::number(first)));
        QCOMPARE(view->timePill()->value(), CbtView::_formatTime(first));
        QTRY_VERIFY_WITH_TIMEOUT(page->secondsLeft() <= first - 2, 20000);
        QCOMPARE(question()->timePill()->value(), CbtView::_formatTime(page->secondsLeft()));
    }

    void narrowWindowsKeepTheControlsClose() {
        fixture.harness->window()->resize(900, 700);
        QVERIFY(openNewTry());
        QTRY_COMPARE(question()->bottomGap(), 8);
    }

    void answeringAndMarkingADoubt() {
        ServiceRequestLog log;
        QVERIFY(openNewTry());
        const QString firstId = exams().questions().at(0).examQuestionId;
        press(question()->optionCards().at(1));
        QTRY_COMPARE(selectedLetters(question()), QStringList{"B."});
        QCOMPARE(question()->optionCards().at(1)->textColor(), OptionCard::kSelectedText);
        QCOMPARE(exams().answers().value(firstId).selectedOption, QString("Stack"));
        // Choosing again keeps the choice; there is no way to clear it.
        press(question()->optionCards().at(1));
        QVERIFY(waitClientQuiet());
        QCOMPARE(exams().answers().value(firstId).selectedOption, QString("Stack"));
        QCOMPARE(selectedLetters(question()), QStringList{"B."});

        press(question()->doubtToggle()->checkBox());
        QTRY_VERIFY(exams().isDoubtful(firstId));
        QVERIFY(question()->doubtToggle()->isDoubtful());
        press(question()->doubtToggle()->textLabel());
        QTRY_VERIFY(!exams().isDoubtful(firstId));
        QVERIFY(!question()->doubtToggle()->isDoubtful());
        QCOMPARE(log.count("POST", "/api/exam-attempt/create"), 0);

        // Moving on sends the answer; coming back shows the service's stored code as chosen.
        press(question()->forwardButton());
        QTRY_VERIFY(showsQuestion(1));
        QCOMPARE(question()->numberPill()->value(), QString("2"));
        QVERIFY(question()->backButton()->isEnabled());
        QTRY_COMPARE(exams().answers().value(firstId).selectedOption, QString("OPTION_2"));
        press(question()->backButton());
        QTRY_VERIFY(showsQuestion(0));
        QCOMPARE(selectedLetters(question()), QStringList{"B."});
    }

    void theDrawerGridJumps() {
        QVERIFY(openNewTry());
        const QString firstId = exams().questions().at(0).examQuestionId;
        press(question()->optionCards().at(0));
        press(question()->doubtToggle()->checkBox());
        QTRY_VERIFY(exams().isDoubtful(firstId));

        press(question()->drawerButton());
        QVERIFY(question()->drawer()->isOpen());
        QCOMPARE(question()->drawerButton()->toolTip(), QString("Daftar Soal"));
        const QList<QuestionNumberWidget*> boxes = question()->drawerGrid()->boxes();
        QCOMPARE(boxes.size(), 5);
        // The current question is light blue although it is answered and doubtful.
        QCOMPARE(boxes.at(0)->fillColor(), QuestionNumberWidget::kCurrent);
        QCOMPARE(boxes.at(3)->fillColor(), AppTheme::current().cardColor);
        press(boxes.at(3));
        QTRY_VERIFY(showsQuestion(3));
        QVERIFY(!question()->drawer()->isOpen());
        QCOMPARE(question()->numberPill()->value(), QString("4"));
    }

    void finishingFromTheQuestionList() {
        QVERIFY(openNewTry());
        const QString firstId = exams().questions().at(0).examQuestionId;
        press(question()->optionCards().at(1));
        QTRY_VERIFY(exams().answers().contains(firstId));
        press(question()->forwardButton());
        QTRY_VERIFY(showsQuestion(1));
        press(question()->doubtToggle()->checkBox());
        QTRY_VERIFY(exams().isDoubtful(exams().questions().at(1).examQuestionId));
        press(question()->drawerButton());
        press(question()->drawerGrid()->boxes().at(4));
        QTRY_VERIFY(showsQuestion(4));
        QCOMPARE(question()->forwardButton()->text(), QString("Selesai"));
        QCOMPARE(question()->forwardButton()->mark(), StepButton::Mark::Check);
        press(question()->optionCards().at(2));
        press(question()->forwardButton());

        QTRY_VERIFY(page->questionListView() && page->questionListView()->isVisible());
        CbtQuestionListView* list = page->questionListView();
        QCOMPARE(list->appBar()->title(), QString("Daftar Soal"));
        QCOMPARE(list->appBar()->findChildren<QToolButton*>().size(), 1); // only the back arrow
        const QList<QuestionNumberWidget*> boxes = list->grid()->boxes();
        QCOMPARE(boxes.at(0)->fillColor(), QuestionNumberWidget::kAnswered);
        QCOMPARE(boxes.at(1)->fillColor(), QuestionNumberWidget::kDoubtful);
        QCOMPARE(boxes.at(1)->numberColor(), QColor(Qt::white));
        QCOMPARE(boxes.at(2)->fillColor(), AppTheme::current().cardColor);
        // The last answer went out with "Selesai".
        QTRY_VERIFY(!exams()
                         .answers()
                         .value(exams().questions().at(4).examQuestionId)
                         .examAttemptUuid.isEmpty());

        press(list->finishButton());
        QTRY_COMPARE(fixture.harness->navigator().topKind(), RouteKind::Dialog);
        auto* dialog = fixture.harness->top()->findChild<AlertDialogWidget*>();
        QVERIFY(dialog);
        press(dialog->cancelButton());
        QTRY_COMPARE(fixture.harness->navigator().topKind(), RouteKind::Page);
        QVERIFY(!exams().isFinished());
        QVERIFY(page->questionListView());

        press(page->questionListView()->finishButton());
        QTRY_COMPARE(fixture.harness->navigator().topKind(), RouteKind::Dialog);
        dialog = fixture.harness->top()->findChild<AlertDialogWidget*>();
        QCOMPARE(dialog->confirmButton()->text(), QString("Ya"));
        press(dialog->confirmButton());
        QTRY_VERIFY(page->completionView() && page->completionView()->isVisible());
        QVERIFY(exams().isFinished());

        // Its button reloads the lists and leaves the exam page.
        GamificationView* done = page->completionView();
        done->controller()->setCurrentTime(GamificationView::kDurationMs);
        press(done->nextButton());
        QTRY_VERIFY(!page);
        QCOMPARE(fixture.harness->navigator().routeNames(), QStringList{"/home"});
        QTRY_VERIFY(exams().inProgressExams().isEmpty());
    }

    void backFromTheListReturnsToTheQuestion() {
        QVERIFY(openNewTry());
        press(question()->drawerButton());
        press(question()->drawerGrid()->boxes().at(4));
        QTRY_VERIFY(showsQuestion(4));
        press(question()->forwardButton());
        QTRY_VERIFY(page->questionListView());
        press(page->questionListView()->grid()->boxes().at(4));
        QTRY_VERIFY(showsQuestion(4));
        QVERIFY(!page->isShowingSummary());

        // The title bar's back arrow returns to the question too; the page stays.
        press(question()->forwardButton());
        QTRY_VERIFY(page->questionListView());
        press(page->questionListView()->appBar()->leadingButton());
        QTRY_VERIFY(showsQuestion(4));
        QVERIFY(page);
        QCOMPARE(fixture.harness->navigator().depth(), 2);
    }

    void theCountdownRunningOutFinishesOnce() {
        ServiceRequestLog log;
        fixture.tryOnService(2);
        page = fixture.openExam(fixture.exam("1"));
        QTRY_VERIFY(question());
        QVERIFY(page->secondsLeft() <= 2);
        // The answer on screen when the time runs out is not sent.
        press(question()->optionCards().at(0));
        QTRY_VERIFY_WITH_TIMEOUT(page->completionView(), 20000);
        const auto submits = [&log] {
            int count = 0;
            for (const QString& line : log.lines()) {
                count += line.contains("/exam-submission/submitSubmission/") ? 1 : 0;
            }
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(submits(), 1, 20000);
        // The countdown has stopped and nothing is on its way: nothing more can be sent.
        QVERIFY(!page->isCountingDown());
        QVERIFY(waitClientQuiet());
        QCOMPARE(log.count("POST", "/api/exam-attempt/create"), 0);
        QCOMPARE(submits(), 1);
    }

    void anExpiredTryShowsTheCompletionPageAtOnce() {
        fixture.tryOnService(-5);
        page = fixture.openExam(fixture.exam("1"));
        QTRY_VERIFY(page->completionView());
        QVERIFY(!page->isCountingDown());
        QVERIFY(exams().questions().isEmpty());
    }

    void aFailedStartClosesThePage() {
        ExamModel missing = fixture.exam("1");
        missing.examId = "99";
        page = fixture.openExam(missing);
        QTRY_VERIFY(!page);
        QCOMPARE(fixture.harness->navigator().routeNames(), QStringList{"/home"});
        SnackBarHost& snackBars = fixture.harness->app().scope().snackBars();
        QVERIFY(snackBars.currentText().startsWith("Gagal memproses sesi ujian: "));
    }

    void theBadgeFollowsThePageWidth_data() {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("side");
        QTest::newRow("wide") << 1000 << 250;
        QTest::newRow("narrow") << 300 << 210;
    }

    void theBadgeFollowsThePageWidth() {
        QFETCH(int, pageWidth);
        QFETCH(int, side);
        GamificationView view;
        view.resize(pageWidth, 700);
        view.show();
        QTRY_COMPARE(view.badge()->side(), side);
        QCOMPARE(CompletionBadge::sideFor(pageWidth), side);
    }

    void theCompletionPageFadesIn_data() {
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("textShown");
        QTest::addColumn<double>("buttonOpacity");
        QTest::newRow("start") << 0 << false << 0.0;
        QTest::newRow("texts about to appear") << 440 << false << 0.0;
        QTest::newRow("texts appearing") << 600 << true << 0.0;
        QTest::newRow("button about to appear") << 900 << true << 0.0;
        QTest::newRow("end") << 1500 << true << 1.0;
    }

    void theCompletionPageFadesIn() {
        QFETCH(int, ms);
        QFETCH(bool, textShown);
        QFETCH(double, buttonOpacity);
        GamificationView view;
        view.controller()->pause();
        view.controller()->setCurrentTime(ms);
        QCOMPARE(view.textOpacity() > 0, textShown);
        QCOMPARE(view.buttonOpacity(), buttonOpacity);
        if (ms == 1500) {
            QCOMPARE(view.badgeScale(), 1.0);
            QCOMPARE(view.textOpacity(), 1.0);
        }
    }
};

QTEST_MAIN(CbtViewTest)
#include "tst_cbt_view.moc"
