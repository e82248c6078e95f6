// Each job of the exam state keeps its own loading flag: it stays up until that job's own last
// wait has ended, also when another job's load (here a reload of the exam list) ends first,
// and the exam state counts as loading while any of its jobs does. A result that arrives after
// a newer request, a reset, a sign-out or its owner's end changes nothing.
#include "domain/repositories/exam_repository.h"
#include "presentation/providers/owed_exam_finish.h"
#include "support/exam_fixture.h"
#include "support/task_probe.h"

#include <QSignalSpy>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

// What comes between a request whose reply is held and that reply.
enum class Overtaken { ReviewByNewerReview, StartByReset, ListBySignOut };
// The job whose request is held when its owner goes.
enum class HeldJob { Review, Start, Lists, Delete, Finish };
// A call made twice: the second changes nothing.
enum class Repeated { Reset, DoubtMark, Choice, Move };

} // namespace

Q_DECLARE_METATYPE(Overtaken)
Q_DECLARE_METATYPE(HeldJob)
Q_DECLARE_METATYPE(Repeated)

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

    ExamSubmissionModel gradedSubmission(bool passed = true) {
        for (const ExamSubmissionModel& submission : exams().submissions()) {
            if (submission.isGraded() && submission.isPassed() == passed) {
                return submission;
            }
        }
        qFatal("the demo student has no such graded try");
    }

    // Starts what `job` does on `owner`, up to the request that is held.
    QCoro::Task<void> startHeld(HeldJob job, ExamProvider& owner) {
        switch (job) {
        case HeldJob::Review:
            holdNext("GET", "/api/exam-attempt/findByUserId/*");
            return owner.loadHistoryData(gradedSubmission());
        case HeldJob::Start:
            holdNext("GET", "/api/exam-question/findByExamId/*");
            return owner.startOrResumeExam(fixture->exam(QStringLiteral("1")));
        case HeldJob::Lists:
            holdNext("GET", "/api/exam/findByMajorId/*");
            return owner.fetchAllExams();
        case HeldJob::Delete:
            holdNext("DELETE", "/api/exam-submission/delete/*");
            return [](QCoro::Task<std::optional<QString>> deleted) -> QCoro::Task<void> {
                (void)co_await std::move(deleted);
            }(owner.deleteSubmission(gradedSubmission().examSubmissionUuid));
        case HeldJob::Finish:
            break;
        }
        awaitTask(owner.startOrResumeExam(fixture->exam(QStringLiteral("1"))));
        holdNext("POST", "/api/exam-submission/submitSubmission/*");
        return owner.finalizeAndSubmitExam();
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

    void aResultOfAnOvertakenRequestChangesNothing_data() {
        QTest::addColumn<Overtaken>("overtaken");
        QTest::newRow("a review load, by a newer one") << Overtaken::ReviewByNewerReview;
        QTest::newRow("a start, by a reset") << Overtaken::StartByReset;
        QTest::newRow("a list load, by a sign-out") << Overtaken::ListBySignOut;
    }
    void aResultOfAnOvertakenRequestChangesNothing() {
        QFETCH(Overtaken, overtaken);
        const ExamSubmissionModel newer = gradedSubmission(false);
        QCoro::Task<void> held;
        switch (overtaken) {
        case Overtaken::ReviewByNewerReview:
            // Not a read the newer review shares: a read like one under way joins it.
            holdNext("GET", "/api/exam-question/findByExamId/" + gradedSubmission().examId);
            held = exams().loadHistoryData(gradedSubmission());
            break;
        case Overtaken::StartByReset:
            holdNext("GET", "/api/exam-question/findByExamId/*");
            held = exams().startOrResumeExam(fixture->exam(QStringLiteral("1")));
            break;
        case Overtaken::ListBySignOut:
            holdNext("GET", "/api/exam-submission/findByUserId/*");
            held = exams().fetchSubmissions(QStringLiteral("1"));
            break;
        }
        QTRY_COMPARE(fixture->proxy->heldReplyCount(), 1);
        switch (overtaken) {
        case Overtaken::ReviewByNewerReview:
            awaitTask(exams().loadHistoryData(newer));
            break;
        case Overtaken::StartByReset:
            exams().resetDataExam();
            break;
        case Overtaken::ListBySignOut:
            awaitTask(fixture->auth().logoutGoogle(&fixture->scope->navigator()));
            QVERIFY(exams().submissions().isEmpty());
            break;
        }
        fixture->proxy->releaseReplies();
        awaitTask(std::move(held));
        QVERIFY(!exams().isLoading());
        QVERIFY(!exams().isHistoryLoading());
        switch (overtaken) {
        case Overtaken::ReviewByNewerReview:
            QCOMPARE(exams().historySubmission(), std::optional(newer));
            QVERIFY(!exams().historyAttempts().isEmpty());
            for (const ExamAttemptModel& attempt : exams().historyAttempts()) {
                QCOMPARE(attempt.examSubmissionId, newer.examSubmissionId);
            }
            break;
        case Overtaken::StartByReset:
            QCOMPARE(exams().tryPhase(), ExamProvider::TryPhase::Idle);
            QVERIFY(!exams().activeExam().has_value());
            QVERIFY(!exams().activeSession().has_value());
            QVERIFY(exams().questions().isEmpty());
            break;
        case Overtaken::ListBySignOut:
            QVERIFY(exams().submissions().isEmpty());
            QVERIFY(!exams().submissionsLoad().hasSucceeded());
            QCOMPARE(exams().errorMessage(), std::nullopt);
            break;
        }
    }

    // The state object goes while one of its jobs waits for a reply: the job ends without
    // touching it.
    void aJobOutlivesItsOwner_data() {
        QTest::addColumn<HeldJob>("job");
        QTest::newRow("review") << HeldJob::Review;
        QTest::newRow("start") << HeldJob::Start;
        QTest::newRow("lists") << HeldJob::Lists;
        QTest::newRow("delete") << HeldJob::Delete;
        QTest::newRow("finish") << HeldJob::Finish;
    }
    void aJobOutlivesItsOwner() {
        QFETCH(HeldJob, job);
        auto owner = std::make_unique<ExamProvider>(fixture->repository(), fixture->auth());
        TaskProbe<bool> ended([](QCoro::Task<void> task) -> QCoro::Task<bool> {
            co_await std::move(task);
            co_return true;
        }(startHeld(job, *owner)));
        QTRY_COMPARE(fixture->proxy->heldReplyCount(), 1);
        QVERIFY(!ended.isDone());
        owner.reset();
        fixture->proxy->releaseReplies();
        QVERIFY(ended.waitDone());
        QVERIFY(ended.succeeded());
        QVERIFY(waitClientQuiet());
    }

    // A call that changes nothing tells nobody: the pages do not redraw for it.
    void aCallThatChangesNothingDoesNotNotify_data() {
        QTest::addColumn<Repeated>("call");
        QTest::newRow("reset") << Repeated::Reset;
        QTest::newRow("doubt mark") << Repeated::DoubtMark;
        QTest::newRow("choice") << Repeated::Choice;
        QTest::newRow("move") << Repeated::Move;
    }
    void aCallThatChangesNothingDoesNotNotify() {
        QFETCH(Repeated, call);
        awaitTask(exams().startOrResumeExam(fixture->exam(QStringLiteral("1"))));
        QVERIFY(exams().questions().size() > 1);
        const ExamQuestionModel first = exams().questions().first();
        const auto makeCall = [&] {
            switch (call) {
            case Repeated::Reset:
                exams().resetDataExam();
                break;
            case Repeated::DoubtMark:
                exams().setDoubt(first.examQuestionId, true);
                break;
            case Repeated::Choice:
                exams().selectAnswer(first.examQuestionId, first.listedOptions().first().code);
                break;
            case Repeated::Move:
                exams().goToQuestion(1);
                break;
            }
        };
        QSignalSpy changes(&exams(), &ExamProvider::changed);
        makeCall();
        QCOMPARE(changes.count(), 1);
        makeCall();
        QCOMPARE(changes.count(), 1);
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
