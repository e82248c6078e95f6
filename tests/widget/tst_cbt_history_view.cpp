// The review page of a past try driven as a student drives it, against the development service:
// the options marked by the answer and the correct one, the discussion and its video, moving
// through the questions and the drawer grid, and the loading and empty states.
#include "core/routes/route_pages.h"
#include "features/exam/history/views/cbt_history_view.h"
#include "features/exam/history/views/history_question_view.h"
#include "features/exam/history/widgets/discussion_card.h"
#include "features/exam/history/widgets/history_option_card.h"
#include "features/exam/widgets/color_legend.h"
#include "features/exam/widgets/history_question_number.h"
#include "features/exam/widgets/pill_widget.h"
#include "features/exam/widgets/step_button.h"
#include "presentation/widgets/html/html_view.h"
#include "presentation/widgets/justified_text_view.h"
#include "presentation/widgets/pattern_app_bar.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/progress_spinner.h"
#include "presentation/widgets/retry_message_view.h"
#include "presentation/widgets/video_player_widget.h"
#include "support/demo_data_folder.h"
#include "support/exam_page_fixture.h"
#include "support/ui_driving.h"

#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace velora;
using namespace velora::test;

// Reviews past tries through the navigator with the exam fixture. Each test opens the fixture
// itself, and cleanup closes it.
class CbtHistoryViewTest : public QObject {
    Q_OBJECT

    ExamPageFixture fixture;
    // Null once the review page is destroyed, which is how the close button's effect is checked.
    QPointer<CbtHistoryView> page;

    // The demo student's passed try at exam 2: questions 6 to 10, the last one answered wrong.
    ExamSubmissionModel passedTry() {
        for (const ExamSubmissionModel& submission : fixture.exams().submissions()) {
            // Picks the first submission of exam 2 that is marked as passed.
            if (submission.examId == "2" && submission.isPassed()) {
                return submission;
            }
        }
        // Without this try nothing below can run, so the whole run is aborted.
        qFatal("no passed try at exam 2");
    }

    // Null both when the page is gone and while the page has no question view, for example while
    // it is loading.
    HistoryQuestionView* question() const { return page ? page->questionView() : nullptr; }

    bool openReview(const ExamSubmissionModel& submission) {
        fixture.harness->navigator().pushNamed(AppRoutes::examCbtHistory, submission);
        // Null if the route showed something other than the review page, such as the route error
        // page.
        page = qobject_cast<CbtHistoryView*>(fixture.harness->navigator().topPage());
        return page;
    }

    bool showsQuestion(int index) const {
        // Needs both the index and visibility, so a view that exists but is not yet shown does not
        // count.
        return question() && question()->shown().index == index && question()->isVisible();
    }

    // One entry per option card, in order, with an empty string for cards that show no result.
    static QStringList resultTexts(const HistoryQuestionView* view) {
        QStringList texts;
        for (const HistoryOptionCard* card : view->optionCards()) {
            texts << card->resultText();
        }
        return texts;
    }

private slots:
    void cleanup() { fixture.close(); }

    void attemptFor_data() {
        QTest::addColumn<qint64>("questionId");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("selected");
        // A numeric attempt id of 7 must match a question whose string id is "7".
        QTest::newRow("found by its number") << qint64(7) << "DOUBTFUL"
                                             << "OPTION_2";
        // With no matching attempt the result is a blank attempt: "UNANSWERED", no option and
        // isCorrect false.
        QTest::newRow("none: blank") << qint64(99) << "UNANSWERED"
                                     << "";
    }

    void attemptFor() {
        QFETCH(qint64, questionId);
        QFETCH(QString, status);
        QFETCH(QString, selected);
        ExamAttemptModel attempt;
        attempt.examQuestionId = 7;
        attempt.selectedOption = "OPTION_2";
        attempt.attemptStatus = "DOUBTFUL";
        attempt.isCorrect = true;
        ExamQuestionModel question;
        question.examQuestionId = QString::number(questionId);
        const ExamAttemptModel found = CbtHistoryView::attemptFor(question, {attempt});
        QCOMPARE(found.attemptStatus, status);
        QCOMPARE(found.selectedOption, selected);
        // isCorrect is true only when the attempt was found, because the stored attempt is
        // correct.
        QCOMPARE(found.isCorrect, status != "UNANSWERED");
    }

    void aPassedTryIsReviewedQuestionByQuestion() {
        QVERIFY(fixture.open());
        const ExamSubmissionModel submission = passedTry();
        QVERIFY(openReview(submission));
        // A spinner until the questions are in; then the first question.
        QVERIFY(page->spinner());
        QCOMPARE(page->appBar()->title(), QString("Pembahasan"));
        QCOMPARE(page->drawerButton()->toolTip(), QString("Daftar Soal"));
        QTRY_VERIFY_WITH_TIMEOUT(showsQuestion(0), 10000);
        QVERIFY(!page->spinner());

        HistoryQuestionView* view = question();
        QCOMPARE(view->numberPill()->label(), QString("Soal No."));
        QCOMPARE(view->numberPill()->value(), QString("1"));
        QCOMPARE(view->scorePill()->label(), QString("Skor Akhir"));
        // The score pill shows the submission's score, not a per-question value.
        QCOMPARE(view->scorePill()->value(), QString::number(submission.submissionScore));
        QCOMPARE(view->questionText()->text(),
                 QString("Perintah SQL untuk mengambil data dari tabel adalah ..."));
        QCOMPARE(view->optionCards().size(), 5);
        QCOMPARE(view->optionCards().at(2)->text(), QString("SELECT"));
        // Chosen and correct: one green card, and no card reads "Jawaban Benar".
        QCOMPARE(resultTexts(view), QStringList({"", "", "Jawaban Anda Benar", "", ""}));
        QCOMPARE(view->optionCards().at(2)->fillColor(), HistoryOptionCard::kGreen);
        QCOMPARE(view->optionCards().at(2)->mark(), HistoryOptionCard::Mark::FilledCheck);
        QCOMPARE(view->optionCards().at(0)->mark(), HistoryOptionCard::Mark::None);
        // An invalid colour means an unmarked card has no border.
        QVERIFY(!view->optionCards().at(0)->borderColor().isValid());
        QVERIFY(view->discussion()->htmlView()->plainText().contains("SELECT membaca baris"));
        QVERIFY(!view->videoPlayer());
        // On the first question the back button is disabled.
        QVERIFY(!view->backButton()->isEnabled());
        QCOMPARE(view->forwardButton()->text(), QString("Lanjut"));

        // Four presses move from index 0 to index 4, the last one.
        for (int next = 1; next < 5; ++next) {
            press(question()->forwardButton());
            QTRY_VERIFY(showsQuestion(next));
        }
        // The wrong answer: three options, the chosen one red, the correct one green.
        view = question();
        QCOMPARE(view->numberPill()->value(), QString("5"));
        // The chosen option A was wrong and C was correct. The last question has only three
        // options.
        QCOMPARE(resultTexts(view), QStringList({"Jawaban Anda", "", "Jawaban Benar"}));
        HistoryOptionCard* chosen = view->optionCards().at(0);
        QCOMPARE(chosen->resultColor(), HistoryOptionCard::kRed);
        QCOMPARE(chosen->borderColor(), HistoryOptionCard::kRed);
        QCOMPARE(chosen->mark(), HistoryOptionCard::Mark::Cross);
        QCOMPARE(view->optionCards().at(2)->mark(), HistoryOptionCard::Mark::OutlinedCheck);
        QCOMPARE(view->forwardButton()->text(), QString("Selesai"));
        QCOMPARE(view->forwardButton()->mark(), StepButton::Mark::Check);
        // On the last question "Selesai" shows with a check but stays disabled, because a review
        // has nothing to finish.
        QVERIFY(!view->forwardButton()->isEnabled());
        QVERIFY(view->backButton()->isEnabled());

        // Positions outside the list change nothing.
        page->_navigateToQuestion(5);
        page->_navigateToQuestion(-1);
        QCOMPARE(page->currentIndex(), 4);
        QCOMPARE(question(), view);

        press(view->backButton());
        QTRY_VERIFY(showsQuestion(3));
        // The close button leaves the page.
        press(page->appBar()->leadingButton());
        // Leaving destroys the page, so the QPointer becomes null.
        QTRY_VERIFY(!page);
    }

    void theDrawerGridShowsTheResultsAndJumps() {
        QVERIFY(fixture.open());
        QVERIFY(openReview(passedTry()));
        QTRY_VERIFY_WITH_TIMEOUT(showsQuestion(0), 10000);
        press(page->drawerButton());
        QVERIFY(page->drawer()->isOpen());
        const QList<HistoryQuestionNumber*> boxes = page->drawerBoxes();
        QCOMPARE(boxes.size(), 5);
        // Questions 6 to 9 were answered right, and question 10 was answered wrong.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(boxes.at(i)->fillColor(), HistoryQuestionNumber::kCorrect);
        }
        QCOMPARE(boxes.at(4)->fillColor(), HistoryQuestionNumber::kWrong);
        const auto* legend = page->drawer()->findChild<ColorLegend*>();
        QVERIFY(legend);
        QCOMPARE(legend->entries().size(), 3);
        // The legend has three entries, and the second names the wrong-answer colour.
        QCOMPARE(legend->entries().at(1).text, QString("Jawaban kurang tepat"));

        // Jumping from the grid closes the drawer.
        press(boxes.at(4));
        QTRY_VERIFY(showsQuestion(4));
        QVERIFY(!page->drawer()->isOpen());
        QCOMPARE(question()->numberPill()->value(), QString("5"));
    }

    // A question without an attempt is unanswered; a doubtful one counts as answered; a
    // question with a video address shows a player for it.
    void unansweredDoubtfulAndVideo() {
        DemoDataFolder data;
        // Works on a copy, so the edits do not touch the service's own data folder.
        QVERIFY(data.copyFrom(dev::DevService().dataDir()));
        QJsonArray attempts;
        for (const QJsonValue& value : data.readList("exam_attempts.json")) {
            QJsonObject attempt = value.toObject();
            if (attempt["exam_attempt_id"] == "4") {
                // Dropping this attempt leaves question 9 with no attempt at all.
                continue; // question 9
            }
            if (attempt["exam_attempt_id"] == "3") {
                // The doubtful attempt on question 8 is also made wrong, with option 2 chosen.
                attempt["attempt_status"] = "DOUBTFUL"; // question 8
                attempt["is_correct"] = false;
                attempt["selected_option"] = "OPTION_2";
            }
            attempts.append(attempt);
        }
        QVERIFY(data.writeList("exam_attempts.json", attempts));
        const QString videoUrl = "http://127.0.0.1:9/video/primary-key.mp4";
        QJsonArray questions = data.readList("exam_questions.json");
        for (int i = 0; i < questions.size(); ++i) {
            QJsonObject question = questions.at(i).toObject();
            if (question["exam_question_id"] == "7") {
                // Question 7 gets a video address, and question 8's address is cleared so it gets
                // no player.
                question["media_url"] = videoUrl;
            } else if (question["exam_question_id"] == "8") {
                question["media_url"] = "";
            }
            questions[i] = question;
        }
        QVERIFY(data.writeList("exam_questions.json", questions));
        // Opens the fixture on the edited folder instead of the default data.
        QVERIFY(fixture.open(QSize(1280, 800), data.path()));
        QVERIFY(openReview(passedTry()));
        QTRY_VERIFY_WITH_TIMEOUT(showsQuestion(0), 10000);

        const QList<HistoryQuestionNumber*> boxes = page->drawerBoxes();
        // Box 2 is question 8: doubtful but wrong, so it shows as wrong. Box 3 is question 9:
        // unanswered, with a black number.
        QCOMPARE(boxes.at(2)->fillColor(), HistoryQuestionNumber::kWrong);
        QCOMPARE(boxes.at(3)->fillColor(), HistoryQuestionNumber::kUnanswered);
        QCOMPARE(boxes.at(3)->numberColor(), QColor(Qt::black));

        // Called directly rather than by a press. The checks right after it run without retrying,
        // so the switch takes effect at once.
        page->_navigateToQuestion(1);
        QVERIFY(showsQuestion(1));
        QVERIFY(question()->videoPlayer());
        QCOMPARE(question()->videoPlayer()->url(), videoUrl);
        page->_navigateToQuestion(2);
        QVERIFY(showsQuestion(2));
        QVERIFY(!question()->videoPlayer());
        // Question 8 has four options: the correct one first and the chosen OPTION_2 second.
        QCOMPARE(resultTexts(question()), QStringList({"Jawaban Benar", "Jawaban Anda", "", ""}));
        page->_navigateToQuestion(3);
        QVERIFY(showsQuestion(3));
        // With no attempt, only the correct option is marked.
        QCOMPARE(resultTexts(question()), QStringList({"", "Jawaban Benar", "", ""}));
    }

    void theSpinnerShowsWhileLoading() {
        QVERIFY(fixture.open());
        bool sawLoading = false;
        bool spinnerWhileLoading = true;
        // Queued, so the page has drawn the notification when it is looked at.
        connect(
            &fixture.exams(), &ExamProvider::changed, this,
            [&] {
                // Runs only while a page exists and the provider reports that history is loading.
                if (page && fixture.exams().isHistoryLoading()) {
                    sawLoading = true;
                    // Stays true only if every loading notification found a spinner and neither a
                    // question view nor a drawer.
                    spinnerWhileLoading = spinnerWhileLoading && page->spinner() &&
                                          !page->questionView() && !page->drawer();
                }
            },
            Qt::QueuedConnection);
        QVERIFY(openReview(passedTry()));
        QTRY_VERIFY_WITH_TIMEOUT(showsQuestion(0), 10000);
        QVERIFY(sawLoading);
        QVERIFY(spinnerWhileLoading);
        // Disconnects before returning, because the lambda captures locals by reference.
        disconnect(&fixture.exams(), nullptr, this, nullptr);
    }

    // The failure itself is not shown: the page shows what the lists hold, here nothing.
    // A failed load says why and offers a retry; the review of another try that the exam
    // state still held never shows under this try's score.
    void aFailedLoadSaysWhyAndOffersARetry() {
        QVERIFY(fixture.open());
        const ExamSubmissionModel passed = passedTry();
        std::optional<ExamSubmissionModel> other;
        for (const ExamSubmissionModel& submission : fixture.exams().submissions()) {
            // Takes the last submission in the list that is not the passed try.
            if (submission.examSubmissionId != passed.examSubmissionId) {
                other = submission;
            }
        }
        QVERIFY(other);
        // Loads the other try first, so the provider already holds history that must not leak into
        // this review.
        awaitTask(fixture.exams().loadHistoryData(*other));
        QVERIFY(!fixture.exams().historyQuestions().isEmpty());
        // Stopping the service makes the next load fail to connect.
        fixture.service.reset();
        QVERIFY(openReview(passed));
        QTRY_VERIFY_WITH_TIMEOUT(page->failureView(), 20000);
        QCOMPARE(page->failureView()->text(),
                 QString("Gagal memuat riwayat ujian: Tidak dapat terhubung ke layanan. Periksa "
                         "koneksi internet Anda lalu coba lagi."));
        QVERIFY(!question());
        // The failed load empties both lists, so the other try's questions are not shown.
        QVERIFY(fixture.exams().historyQuestions().isEmpty());
        QVERIFY(fixture.exams().historyAttempts().isEmpty());
        // The lists' error text is not touched by the review.
        QVERIFY(!fixture.exams().errorMessage().has_value());
        // No drawer outside the loaded state.
        press(page->drawerButton());
        QVERIFY(!page->drawer());

        QVERIFY(page->failureView()->retryButton());
        QSignalSpy changes(&fixture.exams(), &ExamProvider::changed);
        press(page->failureView()->retryButton());
        // A retry emits at least two change notifications while it loads.
        QTRY_VERIFY(changes.count() >= 2);
        QTRY_VERIFY(!fixture.exams().isHistoryLoading());
        // The service is still down, so the failure view comes back.
        QTRY_VERIFY(page->failureView());
    }

    void anotherArgumentShowsTheRouteError() {
        QVERIFY(fixture.open());
        // Passes an exam instead of a submission as the route argument.
        fixture.harness->navigator().pushNamed(AppRoutes::examCbtHistory, fixture.exam("2"));
        auto* error = qobject_cast<RouteErrorPage*>(fixture.harness->navigator().topPage());
        QVERIFY(error);
        QCOMPARE(error->text(), QString("Error: Riwayat ujian tidak ditemukan."));
    }
};

QTEST_MAIN(CbtHistoryViewTest)
#include "tst_cbt_history_view.moc"
