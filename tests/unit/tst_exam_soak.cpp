// Soak: the exam state against the development service behind a proxy that, per answer and
// finish request and by a seeded random draw, passes, delays, loses the reply, answers 503 or
// closes the connection. Each seed answers a try at random, finishes it (by the student, or
// by the time running out on the exam clock) and compares what the service stored with what
// the student did. No answer may be lost silently: a time-out may submit without an answer
// the service never took only when the try names it.
//
// VELORA_EXAM_SOAK_SEEDS sets the seeds per kind (a short run by default; the soak script runs
// 30). Failing seeds are printed.
#include "core/clock.h"
#include "domain/repositories/exam_repository.h"
#include "support/exam_fixture.h"
#include "support/manual_exam_clock.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <random>

using namespace velora;
using namespace velora::test;

namespace {

constexpr int kShortSeedCount = 3;
constexpr int kFinishPresses = 12;
constexpr qint64 kSeedTimeLimitMs = 120000;

int seedCount() {
    bool ok = false;
    const int seeds = qEnvironmentVariableIntValue("VELORA_EXAM_SOAK_SEEDS", &ok);
    return ok && seeds > 0 ? seeds : kShortSeedCount;
}

// The faults of one request, drawn as the soak runs describe them.
FaultRule drawnFault(std::mt19937& random, const QString& path, int nth) {
    std::uniform_int_distribution<int> percent(0, 99);
    const int draw = percent(random);
    FaultRule rule = FaultRule::forward({}, path);
    if (draw < 55) {
        rule = FaultRule::forward({}, path);
    } else if (draw < 70) {
        std::uniform_int_distribution<int> ms(200, 3000);
        rule = FaultRule::delay({}, path, std::chrono::milliseconds(ms(random)));
    } else if (draw < 80) {
        rule = FaultRule::dropReply({}, path);
    } else if (draw < 90) {
        rule = FaultRule::answer({}, path, 503, R"({"message":"Layanan sibuk"})");
    } else {
        rule = FaultRule::closeAtOnce({}, path);
    }
    return rule.nth(nth);
}

// The faulted requests: the answers and the finish.
const QStringList kFaultedPaths = {
    QStringLiteral("/api/exam-attempt/create"),
    QStringLiteral("/api/exam-attempt/update/*"),
    QStringLiteral("/api/exam-session/update/*"),
    QStringLiteral("/api/exam-submission/submitSubmission/*"),
};
constexpr int kDrawnRequestsPerPath = 200;

struct Choice {
    QString code; // "" for none
    bool doubtful = false;
};

} // namespace

class ExamSoakTest : public QObject {
    Q_OBJECT

    enum class Outcome { Clean, NamedLoss, Failed };

    // One seed; `why` says what went wrong when it did not end clean.
    Outcome runSeed(int seed, bool timeOut, QString* why) {
        QElapsedTimer elapsed;
        elapsed.start();
        std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
        // Longer than the longest delay drawn, as the program's own limit is.
        ExamServiceFixture fixture(true, std::chrono::milliseconds(4000));
        ManualExamClock clock;
        fixture.service->clock().setFixed(clock.now());
        const auto tick = [&](qint64 seconds) {
            clock.advance(seconds);
            fixture.service->clock().setFixed(clock.now());
        };
        if (!fixture.signIn()) {
            *why = QStringLiteral("sign-in failed");
            return Outcome::Failed;
        }
        ExamProvider& exams = fixture.exams();
        exams.setClock(&clock);
        awaitTask(exams.startOrResumeExam(fixture.exam(QStringLiteral("1"))));
        if (exams.tryPhase() != ExamProvider::TryPhase::Answering) {
            *why = QStringLiteral("the try did not start");
            return Outcome::Failed;
        }
        const QString submissionId = exams.activeSession()->examSubmissionId;
        for (const QString& path : kFaultedPaths) {
            for (int nth = 1; nth <= kDrawnRequestsPerPath; ++nth) {
                fixture.proxy->add(drawnFault(random, path, nth));
            }
        }

        // The student answers every question at random, marks some as doubtful, then goes back
        // to a few and changes the answer.
        QHash<QString, Choice> did;
        const QList<ExamQuestionModel> questions = exams.questions();
        std::uniform_int_distribution<int> percent(0, 99);
        const auto answer = [&](int index) {
            const ExamQuestionModel& question = questions.at(index);
            const QList<ExamQuestionOption> options = question.listedOptions();
            std::uniform_int_distribution<int> pick(0, int(options.size()) - 1);
            Choice& choice = did[question.examQuestionId];
            choice.code = options.at(pick(random)).code;
            exams.selectAnswer(question.examQuestionId, choice.code);
            const bool doubt = percent(random) < 25;
            exams.setDoubt(question.examQuestionId, doubt);
            choice.doubtful = doubt;
            tick(1);
        };
        for (int index = 0; index < questions.size(); ++index) {
            exams.goToQuestion(index);
            answer(index);
        }
        std::uniform_int_distribution<int> anyQuestion(0, int(questions.size()) - 1);
        for (int revisit = 0; revisit < 3; ++revisit) {
            const int index = anyQuestion(random);
            exams.goToQuestion(index);
            answer(index);
        }
        if (!timeOut) {
            exams.goToQuestion(0); // leaves the last question, as "Selesai" does
        }

        // Finishing: the student presses again after a failure; at the time-out the exam page
        // tries again a few beats later.
        if (timeOut) {
            clock.jumpTo(exams.activeSession()->sessionFinishedAt);
            fixture.service->clock().setFixed(clock.now());
        }
        QSignalSpy failed(&exams, &ExamProvider::finishFailed);
        for (int press = 0; press < kFinishPresses && !exams.isFinished(); ++press) {
            const int failuresBefore = int(failed.count());
            exams.finishExam();
            if (!QTest::qWaitFor(
                    [&] { return exams.isFinished() || failed.count() > failuresBefore; }, 60000)) {
                *why = QStringLiteral("the finish neither ended nor failed");
                return Outcome::Failed;
            }
            if (timeOut && !exams.isFinished()) {
                tick(3);
            }
            if (elapsed.elapsed() > kSeedTimeLimitMs) {
                break;
            }
        }
        if (!exams.isFinished()) {
            *why = QStringLiteral("not finished after %1 presses").arg(kFinishPresses);
            return Outcome::Failed;
        }
        if (!waitClientQuiet([&] { return !exams.isLoading(); })) {
            *why = QStringLiteral("requests still under way after the finish");
            return Outcome::Failed;
        }

        // What the service holds, read without faults.
        fixture.proxy->clearRules();
        QHash<QString, QList<ExamAttemptModel>> stored;
        for (const ExamAttemptModel& attempt :
             awaitTask(fixture.repository().getExamAttempts(QStringLiteral("1")))) {
            if (attempt.examSubmissionId == submissionId) {
                stored[QString::number(attempt.examQuestionId)].append(attempt);
            }
        }
        int graded = 0;
        for (const ExamSubmissionModel& submission :
             awaitTask(fixture.repository().getExamSubmissions(QStringLiteral("1")))) {
            graded += submission.examSubmissionId == submissionId && submission.isGraded();
        }
        if (graded != 1) {
            *why = QStringLiteral("%1 graded submissions for the try").arg(graded);
            return Outcome::Failed;
        }
        QStringList lost;
        QStringList wrong;
        QSet<QString> named;
        for (int number : exams.unreceivedQuestionNumbers()) {
            named.insert(questions.at(number - 1).examQuestionId);
        }
        for (int index = 0; index < questions.size(); ++index) {
            const QString id = questions.at(index).examQuestionId;
            const Choice choice = did.value(id);
            const QList<ExamAttemptModel> held = stored.value(id);
            if (held.size() > 1) {
                wrong << QStringLiteral("q%1: %2 attempts").arg(index + 1).arg(held.size());
                continue;
            }
            const QString status =
                choice.doubtful ? QStringLiteral("DOUBTFUL") : QStringLiteral("ANSWERED");
            if (held.isEmpty() || held.first().selectedOption != choice.code ||
                held.first().attemptStatus != status) {
                const QString seen =
                    held.isEmpty() ? QStringLiteral("nothing")
                                   : held.first().selectedOption + '/' + held.first().attemptStatus;
                (named.contains(id) ? lost : wrong) << QStringLiteral("q%1: %2/%3 stored %4")
                                                           .arg(index + 1)
                                                           .arg(choice.code, status, seen);
            }
        }
        if (!wrong.isEmpty()) {
            *why = QStringLiteral("silently wrong or lost: ") + wrong.join(QStringLiteral("; "));
            return Outcome::Failed;
        }
        if (!lost.isEmpty()) {
            *why = QStringLiteral("named as not received: ") + lost.join(QStringLiteral("; "));
            return Outcome::NamedLoss;
        }
        return Outcome::Clean;
    }

    void soak(bool timeOut) {
        const int seeds = seedCount();
        int clean = 0;
        int named = 0;
        QStringList failing;
        for (int seed = 1; seed <= seeds; ++seed) {
            QString why;
            const Outcome outcome = runSeed(seed, timeOut, &why);
            switch (outcome) {
            case Outcome::Clean:
                ++clean;
                break;
            case Outcome::NamedLoss:
                ++named;
                qInfo().noquote() << "seed" << seed << why;
                break;
            case Outcome::Failed:
                failing << QStringLiteral("%1 (%2)").arg(seed).arg(why);
                break;
            }
        }
        qInfo().noquote() << (timeOut ? "time-out:" : "finished by the student:") << clean << "of"
                          << seeds << "seeds clean," << named
                          << "submitted naming the answers not received," << failing.size()
                          << "failing";
        QVERIFY2(failing.isEmpty(), qPrintable(QStringLiteral("failing seeds: ") +
                                               failing.join(QStringLiteral(", "))));
    }

private slots:
    void finishedByTheStudent() { soak(false); }
    void timeRunsOut() { soak(true); }
};

QTEST_MAIN(ExamSoakTest)
#include "tst_exam_soak.moc"
