// The exam page driven as a student drives it, against the development service: the countdown,
// answering, doubt marks, the question grid, the question list, finishing and the completion
// page.
#include "core/ui/snack_bar_host.h"
#include "features/exam/cbt/views/cbt_question_list_view.h"
#include "features/exam/cbt/views/cbt_question_view.h"
#include "features/exam/cbt/views/finish_failure_notice.h"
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
#include "presentation/widgets/retry_message_view.h"
#include "support/client_requests.h"
#include "support/demo_data_folder.h"
#include "support/exam_page_fixture.h"
#include "support/service_request_log.h"
#include "support/ui_driving.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

using namespace velora;
using namespace velora::test;

// Drives the exam page through the exam fixture, which init opens and cleanup closes around every
// test. Tests that need other data or a proxy close the fixture and reopen it themselves.
class CbtViewTest : public QObject {
    Q_OBJECT

    ExamPageFixture fixture;
    // Null once the exam page is destroyed, which is how leaving is checked.
    QPointer<CbtView> page;

    ExamProvider& exams() { return fixture.exams(); }
    CbtQuestionView* question() const { return page ? page->questionView() : nullptr; }

    // Opens exam 1 (its newest try is graded, so a new try starts) on its first question.
    bool openNewTry() {
        // Waits up to ten seconds for the first question view to be visible.
        page = fixture.openExam(fixture.exam("1"));
        return page &&
               QTest::qWaitFor([this] { return question() && question()->isVisible(); }, 10000);
    }

    bool showsQuestion(int index) const {
        return question() && question()->questionIndex() == index && question()->isVisible();
    }

    // The letters of the selected cards in order, for example {"B."}, or an empty list when
    // nothing is chosen.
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
        // 3725 s = 3600 + 120 + 5, which formats as "01:02:05".
        QTest::newRow("hours, minutes, seconds") << 3725 << "01:02:05";
        QTest::newRow("under a minute") << 59 << "00:00:59";
        QTest::newRow("nothing left") << 0 << "00:00:00";
        // 360000 s is 100 hours, and the hours field grows past two digits.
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
        // The gap at the default window size. A window 900 wide shrinks it to 8.
        QCOMPARE(view->bottomGap(), 100);

        // The exam's 30 minutes, then the session's end minus now on every beat.
        const int first = page->secondsLeft();
        // 30 minutes is 1800 seconds.
        QCOMPARE(first, 30 * 60);
        QCOMPARE(view->timePill()->value(), QString("00:30:00"));
        QVERIFY(page->isCountingDown());
        // The fixture's clock is moved by hand, and each advance drives the countdown.
        fixture.clock->advance(1);
        QCOMPARE(page->secondsLeft(), first - 1);
        QCOMPARE(question()->timePill()->value(), QString("00:29:59"));
        // A beat that comes five seconds late shows what is really left.
        fixture.clock->advance(5);
        QCOMPARE(page->secondsLeft(), first - 6);
        QCOMPARE(question()->timePill()->value(), QString("00:29:54"));
    }

    void narrowWindowsKeepTheControlsClose() {
        fixture.harness->window()->resize(900, 700);
        QVERIFY(openNewTry());
        QTRY_COMPARE(question()->bottomGap(), 8);
    }

    void answeringAndMarkingADoubt() {
        // Made before the page opens, so the counts cover only this test.
        ServiceRequestLog log;
        QVERIFY(openNewTry());
        const QString firstId = exams().questions().at(0).examQuestionId;
        press(question()->optionCards().at(1));
        QTRY_COMPARE(selectedLetters(question()), QStringList{"B."});
        QCOMPARE(question()->optionCards().at(1)->textColor(), OptionCard::kSelectedText);
        // The second card, B, is stored as "OPTION_2".
        QCOMPARE(exams().answers().value(firstId).selectedOption, QString("OPTION_2"));
        // Choosing again keeps the choice; there is no way to clear it.
        press(question()->optionCards().at(1));
        // Waits until any request from the second press would have been answered.
        QVERIFY(waitClientQuiet());
        QCOMPARE(selectedLetters(question()), QStringList{"B."});

        press(question()->doubtToggle()->checkBox());
        QTRY_VERIFY(exams().isDoubtful(firstId));
        QVERIFY(question()->doubtToggle()->isDoubtful());
        // The text label toggles the doubt mark just as the check box does.
        press(question()->doubtToggle()->textLabel());
        QTRY_VERIFY(!exams().isDoubtful(firstId));
        QVERIFY(!question()->doubtToggle()->isDoubtful());
        // Neither choosing nor marking a doubt sends an attempt while the question stays on
        // screen.
        QCOMPARE(log.count("POST", "/api/exam-attempt/create"), 0);

        // Moving on sends the answer; coming back shows the service's stored code as chosen.
        press(question()->forwardButton());
        QTRY_VERIFY(showsQuestion(1));
        QCOMPARE(question()->numberPill()->value(), QString("2"));
        QVERIFY(question()->backButton()->isEnabled());
        // The answer goes out when moving on, so the check retries until the stored option is
        // back.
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
        // An untouched question shows the card colour.
        QCOMPARE(boxes.at(3)->fillColor(), AppTheme::current().cardColor);
        press(boxes.at(3));
        QTRY_VERIFY(showsQuestion(3));
        // Jumping from the grid closes the drawer.
        QVERIFY(!question()->drawer()->isOpen());
        QCOMPARE(question()->numberPill()->value(), QString("4"));
    }

    void finishingFromTheQuestionList() {
        QVERIFY(openNewTry());
        const QString firstId = exams().questions().at(0).examQuestionId;
        press(question()->optionCards().at(1));
        // The answer is in the provider before moving on.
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
        // Answers the last question and then presses "Selesai", which opens the question list.
        press(question()->optionCards().at(2));
        press(question()->forwardButton());

        QTRY_VERIFY(page->questionListView() && page->questionListView()->isVisible());
        CbtQuestionListView* list = page->questionListView();
        QCOMPARE(list->appBar()->title(), QString("Daftar Soal"));
        // The list's title bar has only one tool button.
        QCOMPARE(list->appBar()->findChildren<QToolButton*>().size(), 1); // only the back arrow
        const QList<QuestionNumberWidget*> boxes = list->grid()->boxes();
        // Box 0 is answered, box 1 is doubtful with a white number, and box 2 is unvisited.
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
        // Cancelling closes the dialog and leaves the try unfinished.
        press(dialog->cancelButton());
        QTRY_COMPARE(fixture.harness->navigator().topKind(), RouteKind::Page);
        QVERIFY(!exams().isFinished());
        QVERIFY(page->questionListView());

        press(page->questionListView()->finishButton());
        QTRY_COMPARE(fixture.harness->navigator().topKind(), RouteKind::Dialog);
        dialog = fixture.harness->top()->findChild<AlertDialogWidget*>();
        QCOMPARE(dialog->confirmButton()->text(), QString("Ya"));
        // Confirming finishes the try and shows the completion page.
        press(dialog->confirmButton());
        QTRY_VERIFY(page->completionView() && page->completionView()->isVisible());
        QVERIFY(exams().isFinished());

        // Its button reloads the lists and leaves the exam page.
        GamificationView* done = page->completionView();
        // Jumps the completion animation to its end so the next button can be pressed.
        done->controller()->setCurrentTime(GamificationView::kDurationMs);
        press(done->nextButton());
        QTRY_VERIFY(!page);
        // The exam page closes back to "/home".
        QCOMPARE(fixture.harness->navigator().routeNames(), QStringList{"/home"});
        // The reloaded lists no longer hold this try as in progress.
        QTRY_VERIFY(exams().inProgressExams().isEmpty());
    }

    void backFromTheListReturnsToTheQuestion() {
        QVERIFY(openNewTry());
        press(question()->drawerButton());
        press(question()->drawerGrid()->boxes().at(4));
        QTRY_VERIFY(showsQuestion(4));
        press(question()->forwardButton());
        QTRY_VERIFY(page->questionListView());
        // A box in the list returns to that question instead of staying on the summary.
        press(page->questionListView()->grid()->boxes().at(4));
        QTRY_VERIFY(showsQuestion(4));
        QVERIFY(!page->isShowingSummary());

        // The title bar's back arrow returns to the question too; the page stays.
        press(question()->forwardButton());
        QTRY_VERIFY(page->questionListView());
        press(page->questionListView()->appBar()->leadingButton());
        QTRY_VERIFY(showsQuestion(4));
        QVERIFY(page);
        // Depth 2: home and the exam page.
        QCOMPARE(fixture.harness->navigator().depth(), 2);
    }

    // The submission of the try on screen, as the service holds it.
    ExamSubmissionModel submissionOnService() {
        // The id of the try on screen, matched against the service's list for exam 1.
        const QString id = exams().activeSession()->examSubmissionId;
        for (const ExamSubmissionModel& submission :
             awaitTask(fixture.repository().getExamSubmissions("1"))) {
            if (submission.examSubmissionId == id) {
                return submission;
            }
        }
        // Aborts the run, since the tests that use this cannot go on without the try.
        qFatal("the try is not on the service");
    }

    // Keeps only the attempts of one submission, out of all attempts for exam 1.
    QList<ExamAttemptModel> attemptsOnService(const QString& submissionId) {
        QList<ExamAttemptModel> own;
        for (const ExamAttemptModel& attempt :
             awaitTask(fixture.repository().getExamAttempts("1"))) {
            if (attempt.examSubmissionId == submissionId) {
                own << attempt;
            }
        }
        return own;
    }

    void theTimeRunningOutSendsTheAnswerOnScreenAndFinishesOnce() {
        ServiceRequestLog log;
        QVERIFY(openNewTry());
        // The correct answer of the first question is on screen, not yet sent.
        press(question()->optionCards().at(1));
        QTRY_COMPARE(selectedLetters(question()), QStringList{"B."});
        // The choice has been made, but nothing has been sent yet.
        QCOMPARE(log.count("POST", "/api/exam-attempt/create"), 0);

        // Jumps the clock straight to the session's end.
        fixture.clock->jumpTo(exams().activeSession()->sessionFinishedAt);
        QVERIFY(page->isTimeUp());
        QTRY_VERIFY(page->completionView());
        // Time-up sends the answer on screen exactly once.
        QCOMPARE(log.count("POST", "/api/exam-attempt/create"), 1);
        const ExamSubmissionModel graded = submissionOnService();
        // A score of 1: the one answer sent was correct.
        QCOMPARE(graded.submissionScore, qint64(1));
        int submits = 0;
        // Counts submit requests on every method and path that contains the submit segment.
        for (const QString& line : log.lines()) {
            submits += line.contains("/exam-submission/submitSubmission/") ? 1 : 0;
        }
        QCOMPARE(submits, 1);
        QVERIFY(!page->isCountingDown());
        // Ten more beats must not submit again once the countdown has stopped.
        fixture.clock->advance(10);
        QVERIFY(waitClientQuiet());
        QCOMPARE(
            log.count("POST", "/api/exam-submission/submitSubmission/" + graded.examSubmissionUuid),
            1);
    }

    void aFinishThatFailsAtTheEndIsSaidAndRetried() {
        QVERIFY(openNewTry());
        const QString sessionUuid = exams().activeSession()->examSessionUuid;
        // The try is gone from the service: closing it can only fail.
        awaitTask(fixture.repository().deleteSubmission(submissionOnService().examSubmissionUuid));
        // Made after the delete, so only the finishing requests are counted.
        ServiceRequestLog log;
        const QString closing = "/api/exam-session/update/" + sessionUuid;
        fixture.clock->jumpTo(exams().activeSession()->sessionFinishedAt);
        QTRY_VERIFY(page->statusView() && page->statusView()->retryButton());
        const QString text = "Gagal menyelesaikan ujian: Data yang diminta tidak ditemukan.";
        QCOMPARE(page->statusView()->text(), text);
        QCOMPARE(page->statusAppBar()->title(), QString("Try Out"));
        QVERIFY(page->statusAppBar()->leadingButton());
        SnackBarHost& snackBars = fixture.harness->app().scope().snackBars();
        QCOMPARE(snackBars.currentText(), text);
        // The failure is said on the snack bar in the page's failure red as well.
        QCOMPARE(snackBars.currentBackground(), CbtView::kFailureRed);
        QCOMPARE(log.count("PUT", closing), 1);

        // Tried again every few beats...
        for (int beat = 1; beat < CbtView::kFinishRetryTicks; ++beat) {
            fixture.clock->advance(1);
        }
        QVERIFY(waitClientQuiet());
        QCOMPARE(log.count("PUT", closing), 1);
        fixture.clock->advance(1);
        QTRY_COMPARE(log.count("PUT", closing), 2);
        // ...and by the button.
        QTRY_VERIFY(page->statusView() && page->statusView()->retryButton());
        press(page->statusView()->retryButton());
        // The retry button sends the third update.
        QTRY_COMPARE(log.count("PUT", closing), 3);
        // None of the failed updates marked the try finished.
        QVERIFY(!exams().isFinished());
        press(page->statusAppBar()->leadingButton());
        QTRY_VERIFY(!page);
    }

    void anExpiredTryShowsTheCompletionPageOnceClosed() {
        ServiceRequestLog log;
        // Sets up a try for exam 1 on the service with the fixture's helper.
        fixture.tryOnService(-5);
        page = fixture.openExam(fixture.exam("1"));
        // That try opens straight on the completion page, with no countdown and no questions
        // loaded.
        QTRY_VERIFY(page->completionView());
        QVERIFY(!page->isCountingDown());
        QVERIFY(exams().questions().isEmpty());
        QCOMPARE(log.count("POST", "/api/exam-attempt/create"), 0);
        int submits = 0;
        for (const QString& line : log.lines()) {
            submits += line.contains("/exam-submission/submitSubmission/") ? 1 : 0;
        }
        // Closing the try sends exactly one submit and no attempt.
        QCOMPARE(submits, 1);
    }

    void aFailedStartSaysWhyAndOffersARetry() {
        ServiceRequestLog log;
        ExamModel missing = fixture.exam("1");
        // No exam with id 99 exists on the service, so starting a session fails.
        missing.examId = "99";
        page = fixture.openExam(missing);
        QTRY_VERIFY(page->statusView() && page->statusView()->retryButton());
        const QString text = "Gagal memproses sesi ujian: Data yang diminta tidak ditemukan.";
        QCOMPARE(page->statusView()->text(), text);
        QCOMPARE(page->statusAppBar()->title(), QString("Try Out"));
        QCOMPARE(fixture.harness->navigator().routeNames(), QStringList({"/home", "/exam/cbt"}));
        // The first start sends one create request; the retry sends the second.
        QCOMPARE(log.count("POST", "/api/exam-submission/create"), 1);

        press(page->statusView()->retryButton());
        QTRY_COMPARE(log.count("POST", "/api/exam-submission/create"), 2);
        // The retry fails the same way and shows the same text.
        QTRY_VERIFY(page->statusView() && page->statusView()->text() == text);
        press(page->statusAppBar()->leadingButton());
        QTRY_VERIFY(!page);
        // Leaving the failed page returns to "/home".
        QCOMPARE(fixture.harness->navigator().routeNames(), QStringList{"/home"});
    }

    // Whatever is on screen reaches the service before the page closes, so a later visit
    // shows every answer and doubt mark again.
    void closingKeepsEveryAnswerAndDoubtMark() {
        QVERIFY(openNewTry());
        const QString submissionId = exams().activeSession()->examSubmissionId;
        const QString firstId = exams().questions().at(0).examQuestionId;
        const QString secondId = exams().questions().at(1).examQuestionId;
        press(question()->optionCards().at(1));
        press(question()->forwardButton());
        QTRY_VERIFY(showsQuestion(1));
        // A doubt mark on a question with no answer.
        press(question()->doubtToggle()->checkBox()); // a doubt mark without an answer
        QTRY_VERIFY(exams().isDoubtful(secondId));
        press(question()->drawerButton());
        press(question()->drawerGrid()->boxes().at(2));
        QTRY_VERIFY(showsQuestion(2));
        // Chosen but not sent by moving on, so closing must send it.
        press(question()->optionCards().at(3)); // on screen when the page closes

        press(question()->appBar()->leadingButton());
        QTRY_VERIFY(!page);
        // Three attempts: the answer to question 1, the doubt on question 2 and the answer to
        // question 3.
        QCOMPARE(attemptsOnService(submissionId).size(), 3);

        // Opening exam 1 again resumes the same submission.
        page = fixture.openExam(fixture.exam("1"));
        QTRY_VERIFY(question() && question()->isVisible());
        QCOMPARE(exams().activeSession()->examSubmissionId, submissionId);
        QCOMPARE(selectedLetters(question()), QStringList{"B."});
        QCOMPARE(exams().answers().value(firstId).selectedOption, QString("OPTION_2"));
        QVERIFY(exams().isDoubtful(secondId));
        QCOMPARE(exams().answers().value(exams().questions().at(2).examQuestionId).selectedOption,
                 QString("OPTION_4"));
        press(question()->forwardButton());
        QTRY_VERIFY(showsQuestion(1));
        QVERIFY(question()->doubtToggle()->isDoubtful());
        // Question 2 is doubtful with nothing chosen.
        QCOMPARE(selectedLetters(question()), QStringList());
    }

    bool reopenThroughProxy() {
        // Closes the current fixture and opens it again with its third argument set, after which
        // the tests use fixture.proxy.
        fixture.close();
        return fixture.open(QSize(1280, 800), QString(), true);
    }

    // Closing the window with an answer the service does not hold yet holds the close until
    // the answer has gone out; without the service the window still goes after the bounded
    // wait.
    void quittingDeliversTheAnswerOnScreen_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<int>("stored");
        QTest::newRow("the service answers") << "answers" << 1;
        QTest::newRow("the service refuses connections") << "refuses" << 0;
        QTest::newRow("the service keeps silent") << "silent" << 0;
    }
    void quittingDeliversTheAnswerOnScreen() {
        QFETCH(QString, service);
        QFETCH(int, stored);
        QVERIFY(reopenThroughProxy());
        QVERIFY(openNewTry());
        const QString submissionId = exams().activeSession()->examSubmissionId;
        press(question()->optionCards().at(1));
        QTRY_COMPARE(selectedLetters(question()), QStringList{"B."});
        // The answer exists only on screen so far.
        QVERIFY(exams().hasAnswersToDeliver());
        FaultProxy& proxy = *fixture.proxy;
        if (service == "refuses") {
            QVERIFY(proxy.setRefusing(true));
        } else if (service == "silent") {
            // The proxy holds the attempt request, so the service never answers it.
            proxy.add(FaultRule::holdRequest("POST", "/api/exam-attempt/create"));
        }
        if (service != "answers") {
            // In the failing cases the bounded wait is cut to 300 ms.
            exams().setDeliveryTimeLimitMs(300);
        }

        QWidget* window = fixture.harness->window();
        QVERIFY(window->isVisible());
        window->close();
        // The first close is held while the answer is delivered.
        QVERIFY(window->isVisible()); // held
        window->close();              // a second close waits with the first
        QVERIFY(window->isVisible());
        // The window goes either after delivery or after the bounded wait.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 15000);

        // Removes the faults so the check below can reach the service.
        proxy.clearRules();
        QVERIFY(proxy.setRefusing(false));
        const QList<ExamAttemptModel> attempts = attemptsOnService(submissionId);
        // Only a service that answered stored the attempt.
        QCOMPARE(attempts.size(), stored);
        if (stored > 0) {
            QCOMPARE(attempts.first().selectedOption, QString("OPTION_2"));
        }
    }

    // Nothing held: the window closes at once.
    void quittingWithEveryAnswerDeliveredIsNotHeld() {
        QVERIFY(openNewTry());
        press(question()->optionCards().at(1));
        press(question()->forwardButton());
        QTRY_VERIFY(showsQuestion(1));
        // Moving on has delivered the answer, so nothing is left.
        QTRY_VERIFY(!exams().hasAnswersToDeliver());
        QWidget* window = fixture.harness->window();
        window->close();
        // Checked without retrying: the close takes effect at once.
        QVERIFY(!window->isVisible());
    }

    // The finishing screen left before the service has answered: a failure is said on the
    // window all the same, so the try is never taken for submitted; a success says nothing.
    void aFinishLeftWhileItRunsStillSaysAFailure_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("the finish fails") << true;
        QTest::newRow("the finish succeeds") << false;
    }
    void aFinishLeftWhileItRunsStillSaysAFailure() {
        QFETCH(bool, fails);
        QVERIFY(reopenThroughProxy());
        QVERIFY(openNewTry());
        // Read before any delete, so the graded check can find this submission.
        const ExamSubmissionModel submission = submissionOnService();
        if (fails) {
            // The try is gone from the service: closing it can only fail.
            awaitTask(fixture.repository().deleteSubmission(submission.examSubmissionUuid));
        }
        FaultProxy& proxy = *fixture.proxy;
        // Holds only the first session update, on any session path.
        proxy.add(FaultRule::holdRequest("PUT", "/api/exam-session/update/*").once());
        press(question()->drawerButton());
        press(question()->drawerGrid()->boxes().at(4));
        QTRY_VERIFY(showsQuestion(4));
        press(question()->forwardButton());
        QTRY_VERIFY(page->questionListView());
        press(page->questionListView()->finishButton());
        QTRY_COMPARE(fixture.harness->navigator().topKind(), RouteKind::Dialog);
        press(fixture.harness->top()->findChild<AlertDialogWidget*>()->confirmButton());
        QTRY_COMPARE(proxy.heldRequestCount(), 1);
        // While the update is held, the page shows the finishing text.
        QTRY_VERIFY(page->statusView() && page->statusView()->text() == CbtView::kFinishingText);

        // Leaves the page before the service has answered.
        press(page->statusAppBar()->leadingButton());
        QTRY_VERIFY(!page);
        QCOMPARE(fixture.harness->navigator().routeNames(), QStringList{"/home"});
        SnackBarHost& snackBars = fixture.harness->app().scope().snackBars();
        // Set up before the release, so that any snack bar shown after it is counted.
        QSignalSpy said(&snackBars, &SnackBarHost::shown);
        proxy.releaseRequests();
        if (fails) {
            QTRY_COMPARE(said.count(), 1);
            QCOMPARE(said.first().at(0).toString(),
                     QString("Gagal menyelesaikan ujian: Data yang diminta tidak ditemukan."));
            // The second signal argument is the background colour.
            QCOMPARE(said.first().at(1).value<QColor>(), CbtView::kFailureRed);
            QVERIFY(!exams().isFinished());
        } else {
            QTRY_VERIFY(exams().isFinished());
            QVERIFY(waitClientQuiet());
            QCOMPARE(said.count(), 0);
            bool graded = false;
            for (const ExamSubmissionModel& held :
                 awaitTask(fixture.repository().getExamSubmissions("1"))) {
                // A success leaves this submission graded on the service.
                graded |= held.examSubmissionId == submission.examSubmissionId && held.isGraded();
            }
            QVERIFY(graded);
        }
        // Once the finish is over nothing follows it any more: a later visit's finish is its
        // own page's to report.
        QTRY_VERIFY(!fixture.harness->navigator().findChild<FinishFailureNotice*>());
    }

    // Options that read alike without their markup, and one that is only a picture, are
    // chosen and shown one by one.
    void optionsAreToldApartByTheirField() {
        DemoDataFolder data;
        QVERIFY(data.copyFrom(dev::DevService().dataDir()));
        // Edits the first question of exam 1: two options written with markup and a third that is
        // only an image, which is the correct one.
        QVERIFY(data.editFirst("exam_questions.json", "exam_id", "1", [](QJsonObject& question) {
            question["option_1"] = "x &gt; y";
            question["option_2"] = "x&nbsp;&ne;&nbsp;y";
            question["option_3"] = "<img src=\"grafik.png\">";
            question["correct_option"] = "OPTION_3";
        }));
        fixture.close();
        QVERIFY(fixture.open(QSize(1280, 800), data.path()));
        QVERIFY(openNewTry());
        const QString firstId = exams().questions().at(0).examQuestionId;
        press(question()->optionCards().at(1));
        QTRY_COMPARE(selectedLetters(question()), QStringList{"B."});
        press(question()->optionCards().at(2));
        // Choosing C replaces B, so only one card stays selected.
        QTRY_COMPARE(selectedLetters(question()), QStringList{"C."});
        QCOMPARE(exams().answers().value(firstId).selectedOption, QString("OPTION_3"));
        press(question()->forwardButton());
        QTRY_VERIFY(!exams().answers().value(firstId).examAttemptUuid.isEmpty());
        const QList<ExamAttemptModel> stored =
            attemptsOnService(exams().activeSession()->examSubmissionId);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().selectedOption, QString("OPTION_3"));
        // OPTION_3 is the correct option, so the stored attempt is correct.
        QVERIFY(stored.first().isCorrect);
    }

    void anExamWithoutQuestionsSaysSo() {
        DemoDataFolder data;
        QVERIFY(data.copyFrom(dev::DevService().dataDir()));
        QJsonArray exams = data.readList("exams.json");
        // Copies the first exam with a new id, uuid, slug and name. No question in the data
        // belongs to id 77.
        QJsonObject empty = exams.first().toObject();
        empty["exam_id"] = "77";
        empty["exam_uuid"] = "exam-77";
        empty["slug"] = "kosong";
        empty["exam_name"] = "Latihan Kosong";
        exams.append(empty);
        QVERIFY(data.writeList("exams.json", exams));
        fixture.close();
        QVERIFY(fixture.open(QSize(1280, 800), data.path()));
        page = fixture.openExam(fixture.exam("77"));
        QTRY_VERIFY(page->statusView() &&
                    page->statusView()->text() == ExamProvider::kNoQuestionsText);
        // Saying there are no questions shows no spinner.
        QVERIFY(!page->statusView()->spinner());
        QCOMPARE(page->statusAppBar()->title(), QString("Try Out"));
        press(page->statusAppBar()->leadingButton());
        QTRY_VERIFY(!page);
    }

    void theBadgeFollowsThePageWidth_data() {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("side");
        // A page 1000 wide gives a side of 250, and a page 300 wide gives 210.
        QTest::newRow("wide") << 1000 << 250;
        QTest::newRow("narrow") << 300 << 210;
    }

    void theBadgeFollowsThePageWidth() {
        QFETCH(int, pageWidth);
        QFETCH(int, side);
        GamificationView view;
        view.resize(pageWidth, 700);
        view.show();
        // Retried because the badge is sized only after the view is shown and laid out.
        QTRY_COMPARE(view.badge()->side(), side);
        // The static sizing gives the same side as the shown view.
        QCOMPARE(CompletionBadge::sideFor(pageWidth), side);
    }

    void theCompletionPageFadesIn_data() {
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("textShown");
        QTest::addColumn<double>("buttonOpacity");
        QTest::newRow("start") << 0 << false << 0.0;
        // The texts are still hidden at 440 ms and visible by 600 ms. The button stays fully
        // transparent at 900 ms and is fully shown at 1500 ms.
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
        // Pausing stops the timeline, so setCurrentTime fixes the exact moment checked.
        view.controller()->pause();
        view.controller()->setCurrentTime(ms);
        QCOMPARE(view.textOpacity() > 0, textShown);
        QCOMPARE(view.buttonOpacity(), buttonOpacity);
        // At the end the badge is at full scale and the texts are fully opaque.
        if (ms == 1500) {
            QCOMPARE(view.badgeScale(), 1.0);
            QCOMPARE(view.textOpacity(), 1.0);
        }
    }
};

QTEST_MAIN(CbtViewTest)
#include "tst_cbt_view.moc"
