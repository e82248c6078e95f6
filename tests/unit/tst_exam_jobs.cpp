// Each job of the exam state keeps its own loading flag: it stays up until that job's own last
// wait has ended, also when another job's load (here a reload of the exam list) ends first,
// and the exam state counts as loading while any of its jobs does.
#include "domain/repositories/exam_repository.h"
#include "presentation/providers/owed_exam_finish.h"
#include "support/exam_fixture.h"

#include <QTest>

using namespace velora;
using namespace velora::test;

class ExamJobsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ExamServiceFixture> fixture;

    ExamProvider& exams() { return fixture->exams(); }

    // Holds the replies to `path` and lets a reload of the exam list come and go meanwhile.
    void holdWhileTheExamListReloads(const QByteArray& method, const QString& path,
                                     const std::function<bool()>& ownFlag) {
        QTRY_COMPARE(fixture->proxy->heldReplyCount(), 1);
        QVERIFY(ownFlag());
        awaitTask(exams().fetchExams(QStringLiteral("1")));
        QVERIFY(!exams().examsLoad().isLoading());
        QVERIFY2(ownFlag(), qPrintable(QString::fromLatin1(method) + ' ' + path));
        QVERIFY(exams().isLoading());
        fixture->proxy->clearRules();
        fixture->proxy->releaseReplies();
    }

    void holdNext(const QByteArray& method, const QString& path) {
        fixture->proxy->add(FaultRule::holdReply(method, path).once());
    }

    ExamSubmissionModel gradedSubmission() {
        for (const ExamSubmissionModel& submission : exams().submissions()) {
            if (submission.isGraded()) {
                return submission;
            }
        }
        qFatal("the demo student has no graded try");
    }

    ExamSubmissionModel submissionOnService(const QString& uuid) {
        for (const ExamSubmissionModel& submission :
             awaitTask(fixture->repository().getExamSubmissions(QStringLiteral("1")))) {
            if (submission.examSubmissionUuid == uuid) {
                return submission;
            }
        }
        qFatal("submission %s not on the service", qPrintable(uuid));
    }
private slots:
    void init() {
        fixture = std::make_unique<ExamServiceFixture>(true);
        QVERIFY(fixture->signIn());
    }

    void cleanup() { fixture.reset(); }

    // The known fault: the exam list's own end cleared the flag of the lists still loading.
    void theListsLoadUntilTheLastListIsIn() {
        holdNext("GET", "/api/exam-submission/findByUserId/*");
        QCoro::Task<void> all = exams().fetchAllExams();
        holdWhileTheExamListReloads("GET", "submissions",
                                    [this] { return exams().submissionsLoad().isLoading(); });
        awaitTask(std::move(all));
        QVERIFY(exams().submissionsLoad().hasSucceeded());
        QVERIFY(!exams().isLoading());
    }

    void aStartLoadsUntilItsQuestionsAreIn() {
        holdNext("GET", "/api/exam-question/findByExamId/*");
        QCoro::Task<void> start = exams().startOrResumeExam(fixture->exam(QStringLiteral("1")));
        holdWhileTheExamListReloads("GET", "questions", [this] {
            return exams().tryPhase() == ExamProvider::TryPhase::Preparing;
        });
        awaitTask(std::move(start));
        QCOMPARE(exams().tryPhase(), ExamProvider::TryPhase::Answering);
        QVERIFY(!exams().isLoading());
    }

    void aFinishLoadsUntilTheServiceHasTheTry() {
        awaitTask(exams().startOrResumeExam(fixture->exam(QStringLiteral("1"))));
        QCOMPARE(exams().tryPhase(), ExamProvider::TryPhase::Answering);
        holdNext("POST", "/api/exam-submission/submitSubmission/*");
        QCoro::Task<void> finish = exams().finalizeAndSubmitExam();
        holdWhileTheExamListReloads("POST", "submit", [this] { return exams().isFinalizing(); });
        awaitTask(std::move(finish));
        QVERIFY(exams().isFinished());
        QVERIFY(!exams().isFinalizing());
        QVERIFY(!exams().isLoading());
    }

    void aReviewLoadsUntilItsAttemptsAreIn() {
        holdNext("GET", "/api/exam-attempt/findByUserId/*");
        QCoro::Task<void> review = exams().loadHistoryData(gradedSubmission());
        holdWhileTheExamListReloads("GET", "attempts",
                                    [this] { return exams().isHistoryLoading(); });
        awaitTask(std::move(review));
        QVERIFY(!exams().isHistoryLoading());
        QVERIFY(!exams().historyQuestions().isEmpty());
        QVERIFY(!exams().isLoading());
    }

    // The window closes while the try is being submitted: the close waits (within its limit)
    // for the finish; one that does not get through by then is finished at the next start.
    void aFinishCutOffByQuitting_data() {
        QTest::addColumn<bool>("getsThrough");
        QTest::newRow("gets through while the close waits") << true;
        QTest::newRow("cut off") << false;
    }
    void aFinishCutOffByQuitting() {
        QFETCH(bool, getsThrough);
        awaitTask(exams().startOrResumeExam(fixture->exam(QStringLiteral("1"))));
        QVERIFY(exams().activeSession().has_value());
        exams().setDeliveryTimeLimitMs(300);
        fixture->proxy->add(
            FaultRule::holdRequest("POST", "/api/exam-submission/submitSubmission/*").once());
        exams().finishExam();
        QTRY_COMPARE(fixture->proxy->heldRequestCount(), 1);
        QVERIFY(exams().hasWorkBeforeQuit());
        QVERIFY(OwedExamFinish::load().has_value());

        QCoro::Task<void> quit = exams().settleBeforeQuit();
        if (getsThrough) {
            fixture->proxy->releaseRequests();
        }
        awaitTask(std::move(quit));
        if (getsThrough) {
            QTRY_VERIFY(exams().isFinished());
            QVERIFY(!OwedExamFinish::load().has_value());
            return;
        }
        QVERIFY(!exams().isFinished());
        // The program goes; the submit never reached the service.
        fixture->proxy->dropHeld();
        QTRY_VERIFY(!exams().isFinalizing());
        const std::optional<OwedExamFinish> owed = OwedExamFinish::load();
        QVERIFY(owed.has_value());
        QVERIFY(!submissionOnService(owed->submissionUuid).isGraded());

        // The next start, for the same student: the try is closed and graded.
        ExamProvider next(fixture->repository(), fixture->auth());
        next.update(fixture->auth());
        QTRY_VERIFY_WITH_TIMEOUT(submissionOnService(owed->submissionUuid).isGraded(), 10000);
        QTRY_VERIFY(!OwedExamFinish::load().has_value());
        QTRY_VERIFY(!next.isLoading());
    }
};

QTEST_MAIN(ExamJobsTest)
#include "tst_exam_jobs.moc"
