// The exam state object: its loads on session changes, the life cycle of a try and its failure
// texts, against the development service in-process and, for replies the service never gives,
// a scripted loopback server.
#include "app_state.h"
#include "core/config/app_config.h"
#include "core/network/api_client.h"
#include "core/storage/data_folder.h"
#include "core/storage/preferences.h"
#include "core/ui/app_scope.h"
#include "data/repositories/exam_repository_impl.h"
#include "dev_service.h"
#include "platform/device_info.h"
#include "platform/secure_store_in_memory.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/exam_provider.h"
#include "support/await_task.h"
#include "support/client_requests.h"
#include "support/service_request_log.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velora;

namespace {

// The one password both accounts of the development service take; signIn pairs it with whichever
// email the test passes.
const QString kPassword = QStringLiteral("rahasia123");
// Most tests sign in as this account, and the scripted replies below match it: their rows carry
// user_id "1" and their list paths end in "/1".
const QString kStudent = QStringLiteral("mahasiswa@velora.id");    // user 1, major 1
// Signing in with this account gives the exam object no major to load by, which
// withoutAMajorNothingLoads relies on.
const QString kNoMajor = QStringLiteral("tanpajurusan@velora.id"); // user 2, no major

// Converts to UTC before formatting, so the text always ends in "Z" and keeps milliseconds, for
// example "2025-03-05T10:30:00.000Z" for a UTC time of 10:30.
QString iso(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Builds one exam row shaped like the service's reply. The uuid, name and slug are derived from
// the id, so "7" gives "e-7", "Ujian 7" and "ujian-7". question_total is the text "2", which
// matches the two questions the scripted question replies return.
QJsonObject examJson(const QString& id) {
    return {{"exam_id", id},
            {"major_id", "1"},
            {"created_by_id", "1"},
            {"exam_uuid", "e-" + id},
            {"exam_name", "Ujian " + id},
            {"slug", "ujian-" + id},
            {"exam_type", "Paket A"},
            {"exam_duration", 30},
            {"exam_thumbnail", QJsonValue()},
            {"is_active", true},
            {"question_total", "2"},
            {"created_at", "2025-01-01T00:00:00Z"},
            {"updated_at", "2025-01-01T00:00:00Z"}};
}

// Builds a submission row for user "1" whose uuid is "sub-" plus the id; the submit path in
// expiredTryIsClosedWithTheCurrentTime (".../sub-5") depends on that. In these tests an empty
// grade marks an ungraded try and "PASS" a graded one. created_at is also used as updated_at and
// decides which submission counts as newest.
QJsonObject submissionJson(const QString& id, const QString& examId, const QString& grade,
                           const QString& createdAt) {
    return {{"exam_submission_id", id}, {"user_id", "1"},
            {"exam_id", examId},        {"exam_submission_uuid", "sub-" + id},
            {"submission_score", 0},    {"submission_grade", grade},
            {"created_at", createdAt},  {"updated_at", createdAt}};
}

// Builds a session row whose uuid is "ses-" plus the id, the last segment of the update path. Its
// start is written without a zone mark, while its end goes through iso and is marked UTC.
QJsonObject sessionJson(const QString& id, const QString& submissionId, bool running,
                        const QDateTime& end) {
    return {{"exam_session_id", id},
            {"exam_submission_id", submissionId},
            {"exam_session_uuid", "ses-" + id},
            {"is_running", running},
            {"session_started_at", "2025-03-05T10:00:00.000"},
            {"session_finished_at", iso(end)},
            {"created_at", "2025-03-05T10:00:00Z"},
            {"updated_at", "2025-03-05T10:00:00Z"}};
}

// A question with two options and no categories; only its id varies between calls.
QJsonObject questionJson(const QString& id) {
    return {{"exam_question_id", id},
            {"option_1", "<p>A</p>"},
            {"option_2", "<p>B</p>"},
            {"correct_option", "OPTION_1"},
            {"created_at", "2025-01-01T00:00:00Z"},
            {"updated_at", "2025-01-01T00:00:00Z"},
            {"question_categories", QJsonArray{}}};
}

// The attempt id is "1" plus the question id, so "40" gives "140". exam_id is fixed at "7", the
// exam the scripted tests start. The submission id decides whether a resumed try keeps the
// attempt.
QJsonObject attemptJson(const QString& questionId, const QString& submissionId,
                        const QString& option, const QString& status) {
    return {{"exam_attempt_id", "1" + questionId},
            {"user_id", "1"},
            {"exam_id", "7"},
            {"exam_question_id", questionId},
            {"exam_submission_id", submissionId},
            {"exam_attempt_uuid", "att-" + questionId},
            {"is_correct", true},
            {"selected_option", option},
            {"attempt_status", status},
            {"created_at", "2025-03-05T10:01:00Z"},
            {"updated_at", "2025-03-05T10:01:00Z"}};
}

// The reply envelope the repository reads: the rows under "data" and a message, with status 200.
TestHttpReply dataReply(const QJsonArray& data) {
    return TestHttpReply::json(200, QJsonObject{{"data", data}, {"message", "OK"}});
}

// A failure with null data. The expected error texts in the tests never contain this message, so
// it is not shown to the student; both 500 and 503 lead to the same text about the service being
// in trouble.
TestHttpReply failure(int status) {
    return TestHttpReply::json(status, QJsonObject{{"data", QJsonValue()}, {"message", "Rusak"}});
}

// Reads a multipart form body back into ordered name/value pairs. The pattern takes the name from
// the part header, skips any further header lines up to the blank line, then takes the value up to
// the next CR, so each value is read as a single line.
FormFields formFieldsOf(const QByteArray& body) {
    FormFields fields;
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression part(
        QStringLiteral("name=\"([^\"]*)\"[^\\r]*\\r\\n(?:[^\\r]+\\r\\n)*\\r\\n([^\\r]*)\\r\\n"));
    // globalMatch yields matches in body order, so the list keeps the order the client wrote its
    // fields; the closing-form checks depend on that order.
    auto matches = part.globalMatch(QString::fromUtf8(body));
    while (matches.hasNext()) {
        const auto match = matches.next();
        fields.append({match.captured(1), match.captured(2)});
    }
    return fields;
}

// Keeps the input order, so comparing against a QStringList also checks order, for example {"9",
// "7"} in inProgressListsEachExamOnceInExamOrder.
QStringList examIdsOf(const QList<ExamModel>& exams) {
    QStringList ids;
    for (const ExamModel& exam : exams) {
        ids << exam.examId;
    }
    return ids;
}

// A scripted learning service and an exam state object over it, for the signed-in user of the
// development service.
struct ScriptedExams {
    // Serves only the routes a test registers through on() or server.on() and records every
    // request it receives.
    TestHttpServer server;
    // A client of its own, aimed at the loopback server rather than the one installed for the
    // development service. The scripted exam object therefore talks only to scripted routes, while
    // auth still uses the development service.
    std::unique_ptr<ApiClient> client;
    // Built over this client, so every read and create of the scripted exam object goes to the
    // loopback server.
    std::unique_ptr<ExamRepositoryImpl> repository;
    // Separate from the exam object in the state host. Members are destroyed in reverse order, so
    // this object goes first, then the repository and client it refers to, then the server.
    std::unique_ptr<ExamProvider> exams;

    // Takes auth from the test so the scripted exam object follows the real sign-in. A failed
    // listen stops the run, because no scripted test could send a request.
    explicit ScriptedExams(AuthProvider& auth) {
        if (!server.listen()) {
            qFatal("no loopback port");
        }
        // The base URL ends in "/api/", which is why on() prefixes "/api/" and paths() strips it
        // again.
        client = std::make_unique<ApiClient>(ApiClientOptions{server.baseUrl() + "/api/", "k"});
        repository = std::make_unique<ExamRepositoryImpl>(*client);
        exams = std::make_unique<ExamProvider>(*repository, auth);
    }

    // path is given without the prefix, for example "exam-session/getAll".
    void on(const QByteArray& method, const QString& path, TestHttpReply reply) {
        server.on(method, "/api/" + path, std::move(reply));
    }

    // The paths asked for, without "/api/".
    QStringList paths() const {
        // mid(5) drops "/api/", which is five characters, so a recorded "/api/exam-session/getAll"
        // becomes "GET exam-session/getAll".
        QStringList paths;
        for (const RecordedRequest& request : server.requests()) {
            paths << QString::fromLatin1(request.method) + ' ' + request.path.mid(5);
        }
        return paths;
    }

    // Returns the first recorded request whose method and path match, or null. The caller
    // dereferences the result directly, so the request must already have been made.
    const RecordedRequest* request(const QString& methodAndPath) const {
        for (const RecordedRequest& request : server.requests()) {
            // Uses the same "METHOD path" form as paths(), so one string works for both.
            if (QString::fromLatin1(request.method) + ' ' + request.path.mid(5) == methodAndPath) {
                return &request;
            }
        }
        return nullptr;
    }
};

} // namespace

// init and cleanup give each test a fresh development service, secure store and app scope, so
// submissions created by one test are never seen by the next.
class ExamProviderTest : public QObject {
    Q_OBJECT

    QTemporaryDir dataDir;
    // The in-process development service, started in init and destroyed last in cleanup.
    std::unique_ptr<dev::DevService> service;
    std::unique_ptr<InMemorySecureStore> store;
    // Owns the state host and its providers, including auth and the exam object.
    std::unique_ptr<AppScope> scope;
    // Points into scope; it is reset in every init and must not be used after scope.reset().
    AuthProvider* auth = nullptr;

    // read() returns the providers the state host holds, so exams() and repository() are the same
    // objects the app uses.
    StateHost& state() { return scope->state(); }
    ExamProvider& exams() { return state().read<ExamProvider>(); }
    ExamRepository& repository() { return state().read<ExamRepository>(); }

    // Fetches the device id and IP address before signing in, then returns the sign-in result from
    // the development service.
    bool signIn(const QString& email) {
        awaitTask(auth->getDeviceId());
        awaitTask(auth->getIPAddress());
        return awaitTask(auth->signInWithEmail(email, kPassword));
    }

    // Lets the loads started without waiting come to an end.
    void settle() {
        // Waits until the client has no request pending and the exam object is idle. isCreated is
        // checked before exams() so that settling never reads an exam object the test left unread.
        QVERIFY(test::waitClientQuiet(
            [this] { return !state().isCreated<ExamProvider>() || !exams().isLoading(); }));
    }

    // A try of the student at exam 1 made directly on the service, with a running session from
    // `start` to `end`.
    std::pair<ExamSubmissionModel, ExamSessionModel> tryOnService(const QDateTime& start,
                                                                  const QDateTime& end) {
        // A fresh submission for user 1 at exam 1. first() takes the only row of the create reply.
        ExamSubmissionRequestModel submission;
        submission.userId = "1";
        submission.examId = "1";
        const ExamSubmissionModel created =
            awaitTask(repository().createExamSubmission(submission)).first();
        ExamSessionRequestModel session;
        session.userId = "1";
        session.examSubmissionId = created.examSubmissionId;
        // The running flag is the text "1"; the close in
        // anUngradedNewestSubmissionWithoutARunningSession sends "0".
        session.isRunning = "1";
        session.sessionStartedAt = start;
        session.sessionFinishedAt = end;
        // Returns the submission together with the session created for it, in that order.
        return {created, awaitTask(repository().createExamSession(session)).first()};
    }

    // Looks the exam up among the rows the exam object has loaded. A missing id stops the whole
    // run, so callers must wait for the list first.
    ExamModel examNamed(const QString& examId) {
        for (const ExamModel& exam : exams().exams()) {
            if (exam.examId == examId) {
                return exam;
            }
        }
        qFatal("exam not loaded");
    }

private slots:
    // Points the data folder at a temporary directory, resets the preferences and fixes the device
    // info before any test runs.
    void initTestCase() {
        QVERIFY(dataDir.isValid());
        DataFolder::setOverride(dataDir.path());
        Preferences::reset();
        DeviceInfo::setSource([] { return DeviceInfo{"PC-EXAM", "Linux"}; });
    }

    // AppConfig and the ApiClient are installed before createStateHost, so the providers built
    // there talk to this test's service.
    void init() {
        service = std::make_unique<dev::DevService>();
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        AppConfig::install(
            {service->baseUrl(), service->apiKey(), service->storageUrl(), service->ipEchoUrl()});
        ApiClient::install(
            std::make_unique<ApiClient>(ApiClientOptions{service->baseUrl(), service->apiKey()}));
        store = std::make_unique<InMemorySecureStore>();
        scope = std::make_unique<AppScope>(createStateHost(*store));
        // The navigator is attached so that logoutGoogle has a navigator to use; cleanup detaches
        // it before the scope goes.
        navigatorKey().attach(&scope->navigator());
        auth = &state().read<AuthProvider>();
    }

    // Settles first so that no load is still running when the scope and service are destroyed. The
    // scope goes before the store and the service.
    void cleanup() {
        settle();
        navigatorKey().attach(nullptr);
        scope.reset();
        store.reset();
        service.reset();
    }

    // Clears the fixed device info source set in initTestCase.
    void cleanupTestCase() { DeviceInfo::setSource({}); }

    // Signing in alone loads the exams, submissions and sessions. For this account the development
    // service has exams 1 and 2, two submissions and two sessions, none of them in progress.
    void loadsTheListsOnSessionChange() {
        test::ServiceRequestLog log;
        QVERIFY(signIn(kStudent));
        ExamProvider& provider = exams();
        QTRY_COMPARE(examIdsOf(provider.exams()), QStringList({"1", "2"}));
        QTRY_COMPARE(provider.submissions().size(), 2);
        QTRY_COMPARE(provider.sessions().size(), 2);
        settle();
        QVERIFY(!provider.errorMessage().has_value());
        QVERIFY(provider.inProgressExams().isEmpty());
        // At least one, because more than one session notification may each load the exam list.
        QVERIFY(log.count("GET", "/api/exam/findByMajorId/1") >= 1);

        // Every later notification loads them again.
        const int before = log.count("GET", "/api/exam-session/getAll");
        Q_EMIT auth->changed();
        QTRY_COMPARE(log.count("GET", "/api/exam-session/getAll"), before + 1);
    }

    // With no major on the account, fetchAllExams sends no exam request and emits no change.
    void withoutAMajorNothingLoads() {
        test::ServiceRequestLog log;
        QVERIFY(signIn(kNoMajor));
        ExamProvider& provider = exams();
        QSignalSpy changes(&provider, &ExamProvider::changed);
        // Awaited directly, so any load it started has finished or never started before the spy is
        // read.
        awaitTask(provider.fetchAllExams());
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(test::waitClientQuiet());
        QCOMPARE(changes.count(), 0);
        QVERIFY(!provider.isLoading());
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains("/exam"), qPrintable(line));
        }
    }

    // A running try is started first, so that sign-out has questions, an active exam and a session
    // to clear as well as the lists.
    void signOutEmptiesTheLists() {
        QVERIFY(signIn(kStudent));
        ExamProvider& provider = exams();
        QTRY_COMPARE(provider.exams().size(), 2);
        settle();
        awaitTask(provider.startOrResumeExam(provider.exams().first()));
        QVERIFY(!provider.questions().isEmpty());
        awaitTask(auth->logoutGoogle(&scope->navigator()));
        QVERIFY(provider.exams().isEmpty());
        QVERIFY(provider.submissions().isEmpty());
        QVERIFY(provider.sessions().isEmpty());
        QVERIFY(provider.questions().isEmpty());
        QVERIFY(!provider.activeExam().has_value());
        QVERIFY(!provider.activeSession().has_value());
        QVERIFY(!provider.isFinished());
        // With no active session, the remaining time is zero rather than left over from the
        // cleared try.
        QCOMPARE(provider.remainingSeconds(), 0);
    }

    // The test never reads exams(), and sign-out must not be what creates the exam object.
    void signOutLeavesAnUnreadExamObjectUncreated() {
        QVERIFY(signIn(kStudent));
        awaitTask(auth->logoutGoogle(&scope->navigator()));
        QVERIFY(!state().isCreated<ExamProvider>());
    }

    // A 500 on the session list sets the list error. A reset then emits one change but keeps that
    // text.
    void resetKeepsTheErrorText() {
        QVERIFY(signIn(kStudent));
        ScriptedExams scripted(*auth);
        scripted.on("GET", "exam-session/getAll", failure(500));
        awaitTask(scripted.exams->fetchSessions());
        const std::optional<QString> error = scripted.exams->errorMessage();
        QVERIFY(error.has_value());
        QSignalSpy changes(scripted.exams.get(), &ExamProvider::changed);
        scripted.exams->resetDataExam();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(scripted.exams->errorMessage(), error);
    }

    // Exam 1's newest submission is graded, so a start creates one submission and one session and
    // loads the questions, but reads no attempts, since a new try has no answers.
    void aGradedNewestSubmissionStartsANewTry() {
        test::ServiceRequestLog log;
        QVERIFY(signIn(kStudent));
        ExamProvider& provider = exams();
        QTRY_COMPARE(provider.exams().size(), 2);
        settle();
        log.clear();
        // Exam 1's only submission is graded "FAIL".
        const ExamModel exam = examNamed("1");
        const QDateTime before = QDateTime::currentDateTimeUtc();
        awaitTask(provider.startOrResumeExam(exam));
        QVERIFY(!provider.tryErrorMessage().has_value());
        QCOMPARE(provider.tryPhase(), ExamProvider::TryPhase::Answering);
        QVERIFY(!provider.isLoading());
        QVERIFY(!provider.isFinished());
        QCOMPARE(provider.activeExam(), std::optional(exam));
        QCOMPARE(provider.questions().size(), 5);
        QVERIFY(provider.activeSession() && provider.activeSession()->isRunning);
        const QDateTime end = provider.activeSession()->sessionFinishedAt;
        // The session end must lie between start plus 30 minutes and that plus one more minute,
        // which leaves room for the time the start takes.
        QVERIFY(end >= before.addSecs(30 * 60) && end <= before.addSecs(30 * 60 + 60));
        // Above 1740 and at most 1800 seconds, the same one-minute slack seen from the countdown.
        QVERIFY(provider.remainingSeconds() > 30 * 60 - 60 && provider.remainingSeconds() <= 1800);
        QCOMPARE(log.count("POST", "/api/exam-submission/create"), 1);
        QCOMPARE(log.count("POST", "/api/exam-session/create"), 1);
        QCOMPARE(log.count("GET", "/api/exam-question/findByExamId/1"), 1);
        QCOMPARE(log.count("GET", "/api/exam-attempt/findByUserId/1"), 0);

        // The old submission stays in the history.
        awaitTask(provider.fetchAllExams());
        QCOMPARE(provider.submissions().size(), 3);
        QCOMPARE(examIdsOf(provider.inProgressExams()), QStringList{"1"});
    }

    void aRunningTryContinuesWithItsAnswers() {
        QVERIFY(signIn(kStudent));
        ExamProvider& provider = exams();
        QTRY_COMPARE(provider.exams().size(), 2);
        settle();
        const ExamModel exam = examNamed("1");
        awaitTask(provider.startOrResumeExam(exam));
        const ExamSessionModel session = *provider.activeSession();
        const QList<ExamQuestionModel> questions = provider.questions();

        // Sends an attempt straight to the service, bypassing the exam object, so the resumed
        // start must read it back.
        const auto send = [&](const ExamQuestionModel& question, const QString& option,
                              AttemptStatus status) {
            ExamAttemptRequestModel attempt;
            attempt.userId = "1";
            attempt.examId = "1";
            attempt.examQuestionId = question.examQuestionId;
            attempt.examSubmissionId = session.examSubmissionId;
            attempt.selectedOption = option;
            attempt.attemptStatus = status;
            awaitTask(repository().createAttempt(attempt));
        };
        // Question 0 is answered and question 2 marked doubtful; question 1 stays unanswered, so
        // exactly two answers should come back.
        send(questions.at(0), "OPTION_2", AttemptStatus::ANSWERED);
        send(questions.at(2), "OPTION_4", AttemptStatus::DOUBTFUL);

        test::ServiceRequestLog log;
        // The log starts after the first start, so its counts cover only the resumed start.
        awaitTask(provider.startOrResumeExam(exam));
        QVERIFY(!provider.tryErrorMessage().has_value());
        QCOMPARE(provider.activeSession()->examSessionUuid, session.examSessionUuid);
        QCOMPARE(provider.questions(), questions);
        QCOMPARE(provider.answers().size(), 2);
        QCOMPARE(provider.answers().value(questions.at(0).examQuestionId).selectedOption,
                 QString("OPTION_2"));
        QCOMPARE(provider.answers().value(questions.at(2).examQuestionId).selectedOption,
                 QString("OPTION_4"));
        // Only the DOUBTFUL attempt counts as doubtful; the ANSWERED one does not.
        QCOMPARE(provider.doubtfulQuestionIds(), QSet<QString>{questions.at(2).examQuestionId});
        QCOMPARE(log.count("POST", "/api/exam-submission/create"), 0);
        QCOMPARE(log.count("POST", "/api/exam-session/create"), 0);
        QVERIFY(provider.remainingSeconds() > 0);
    }

    // The try on the service ran from 1801 seconds ago until one second ago, so its session is
    // still flagged running but past its end.
    void anExpiredTryShowsAsFinishedOnceTheServiceClosedIt() {
        QVERIFY(signIn(kStudent));
        ExamProvider& provider = exams();
        QTRY_COMPARE(provider.exams().size(), 2);
        settle();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // tryOnService creates the submission and session directly, so the exam object only sees
        // them after the reload.
        const auto [submission, session] = tryOnService(now.addSecs(-1801), now.addSecs(-1));
        awaitTask(provider.fetchAllExams());
        // A running session counts as in progress also after its end.
        QCOMPARE(examIdsOf(provider.inProgressExams()), QStringList{"1"});

        test::ServiceRequestLog log;
        // Starting an expired try closes and submits it instead of loading questions, so the
        // question path is never read.
        awaitTask(provider.startOrResumeExam(examNamed("1")));
        QVERIFY(provider.isFinished());
        QCOMPARE(provider.tryPhase(), ExamProvider::TryPhase::Finished);
        QVERIFY(provider.questions().isEmpty());
        QVERIFY(!provider.tryErrorMessage().has_value());
        QCOMPARE(log.count("GET", "/api/exam-question/findByExamId/1"), 0);

        // Finished only after it was closed, submitted and graded on the service.
        const auto graded = [&] {
            // Searches the exam object's own list, not the service, so this shows what the object
            // holds.
            for (const ExamSubmissionModel& s : provider.submissions()) {
                if (s.examSubmissionId == submission.examSubmissionId) {
                    return s.isGraded();
                }
            }
            return false;
        };
        // Checked without retrying: by the time the start has returned, the exam object's
        // submission list already holds the graded row.
        QVERIFY(graded());
        // The in-progress list and the exam list reload after the start returns, so these are
        // awaited with retries.
        QTRY_VERIFY(provider.inProgressExams().isEmpty());
        QTRY_VERIFY(log.count("GET", "/api/exam/findByMajorId/1") >= 1);
        QCOMPARE(log.count("POST", "/api/exam-submission/create"), 0);
        QVERIFY(provider.isFinished());
    }

    // Each row pairs a session state with whether the lonely submission is reused.
    void anUngradedNewestSubmissionWithoutARunningSession_data() {
        QTest::addColumn<bool>("closedSession");
        QTest::addColumn<bool>("taken");
        // A start that broke off before its session was made is taken up, not left behind.
        QTest::newRow("never had a session") << false << true;
        QTest::newRow("its session was closed") << true << false;
    }

    // The lonely submission is newer than the graded one and ungraded. Without any session it is
    // reused: one session create and no submission create. Once its session is closed, a new
    // submission and session are created, and the lonely one is left behind.
    void anUngradedNewestSubmissionWithoutARunningSession() {
        QFETCH(bool, closedSession);
        QFETCH(bool, taken);
        QVERIFY(signIn(kStudent));
        ExamProvider& provider = exams();
        QTRY_COMPARE(provider.exams().size(), 2);
        settle();
        ExamSubmissionRequestModel request;
        request.userId = "1";
        request.examId = "1";
        const ExamSubmissionModel lonely =
            awaitTask(repository().createExamSubmission(request)).first();
        if (closedSession) {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            ExamSessionRequestModel session;
            session.userId = "1";
            session.examSubmissionId = lonely.examSubmissionId;
            session.isRunning = "1";
            session.sessionStartedAt = now.addSecs(-60);
            session.sessionFinishedAt = now.addSecs(600);
            const ExamSessionModel opened =
                awaitTask(repository().createExamSession(session)).first();
            // The same request is sent again as an update, with running set to "0" and the end
            // moved to now, which closes the session it opened.
            session.isRunning = "0";
            session.sessionFinishedAt = now;
            awaitTask(repository().updateExamSession(session, opened.examSessionUuid));
        }
        test::ServiceRequestLog log;
        awaitTask(provider.startOrResumeExam(examNamed("1")));
        QVERIFY(!provider.tryErrorMessage().has_value());
        QVERIFY(provider.activeSession().has_value());
        QCOMPARE(provider.activeSession()->examSubmissionId == lonely.examSubmissionId, taken);
        QCOMPARE(log.count("POST", "/api/exam-submission/create"), taken ? 0 : 1);
        QCOMPARE(log.count("POST", "/api/exam-session/create"), 1);
        QCOMPARE(provider.questions().size(), 5);
    }

    // The first submission is deleted: the call returns no error, the list error stays empty and
    // the reload shows one row.
    void deleteRemovesAndReloads() {
        QVERIFY(signIn(kStudent));
        ExamProvider& provider = exams();
        QTRY_COMPARE(provider.submissions().size(), 2);
        settle();
        const ExamSubmissionModel passed = provider.submissions().first();
        QCOMPARE(awaitTask(provider.deleteSubmission(passed.examSubmissionUuid)),
                 std::optional<QString>());
        QVERIFY(!provider.errorMessage().has_value());
        QTRY_COMPARE(provider.submissions().size(), 1);
        settle();

        // The failure goes to the caller; the reload that follows leaves it alone and the lists
        // it loads fine say nothing.
        QCOMPARE(
            awaitTask(provider.deleteSubmission(passed.examSubmissionUuid)),
            std::optional<QString>("Gagal menghapus riwayat: Data yang diminta tidak ditemukan."));
        settle();
        QVERIFY(!provider.errorMessage().has_value());
        QCOMPARE(provider.submissions().size(), 1);
    }

    // Replies the development service never gives.

    void emptyCreateRepliesFailTheStart_data() {
        // submissionCreated picks whether the submission create returns a row; the session create
        // always returns none.
        QTest::addColumn<bool>("submissionCreated");
        QTest::addColumn<QString>("error");
        QTest::newRow("no submission")
            << false << "Gagal memproses sesi ujian: Gagal membuat submission.";
        QTest::newRow("no session")
            << true << "Gagal memproses sesi ujian: Gagal membuat sesi ujian.";
    }

    // An empty data array from a create counts as a failed create. Without a submission no session
    // create is sent, and in both cases no questions are loaded.
    void emptyCreateRepliesFailTheStart() {
        QFETCH(bool, submissionCreated);
        QFETCH(QString, error);
        QVERIFY(signIn(kStudent));
        ScriptedExams scripted(*auth);
        // Empty lists leave no running try to resume, so the start has to create one.
        scripted.on("GET", "exam-submission/findByUserId/1", dataReply({}));
        scripted.on("GET", "exam-session/getAll", dataReply({}));
        scripted.on("POST", "exam-submission/create",
                    dataReply(submissionCreated
                                  ? QJsonArray{submissionJson("5", "7", "", "2025-03-05T10:00:00Z")}
                                  : QJsonArray{}));
        scripted.on("POST", "exam-session/create", dataReply({}));
        awaitTask(scripted.exams->startOrResumeExam(ExamModel::fromJson(examJson("7"))));
        QCOMPARE(scripted.exams->tryErrorMessage(), std::optional(error));
        QCOMPARE(scripted.exams->tryPhase(), ExamProvider::TryPhase::StartFailed);
        // The exam lists keep their own state: a failed start does not replace them.
        QVERIFY(!scripted.exams->errorMessage().has_value());
        QVERIFY(!scripted.exams->isLoading());
        QCOMPARE(scripted.paths().contains("POST exam-session/create"), submissionCreated);
        QVERIFY(!scripted.paths().contains("GET exam-question/findByExamId/7"));
    }

    // Each list has its own prefix on the shared error text, and a failed reload keeps the rows it
    // had.
    void listFailuresHaveTheirTexts() {
        QVERIFY(signIn(kStudent));
        ScriptedExams scripted(*auth);
        ExamProvider& provider = *scripted.exams;
        scripted.on("GET", "exam/findByMajorId/1", dataReply({examJson("7")}));
        scripted.on("GET", "exam-submission/findByUserId/1",
                    dataReply({submissionJson("5", "7", "", "2025-03-05T10:00:00Z")}));
        scripted.on("GET", "exam-session/getAll",
                    dataReply({sessionJson("1", "5", true, QDateTime::currentDateTimeUtc())}));
        awaitTask(provider.fetchAllExams());
        QCOMPARE(provider.exams().size(), 1);
        QCOMPARE(provider.sessions().size(), 1);
        QVERIFY(!provider.errorMessage().has_value());

        scripted.on("GET", "exam-submission/findByUserId/1", failure(500));
        awaitTask(provider.fetchSubmissions("1"));
        QCOMPARE(provider.submissions().size(), 1); // a failed reload keeps the rows
        QCOMPARE(provider.errorMessage(),
                 std::optional<QString>("Gagal memuat riwayat pengerjaan: Layanan sedang "
                                        "bermasalah. Coba lagi beberapa saat lagi."));

        // A session row with only a numeric id cannot be read into a session, which gives the
        // unreadable-data text rather than the service-trouble one.
        scripted.on("GET", "exam-session/getAll", dataReply({QJsonObject{{"exam_session_id", 3}}}));
        awaitTask(provider.fetchSessions());
        QCOMPARE(provider.sessions().size(), 1); // the earlier list stays
        QCOMPARE(provider.errorMessage(),
                 std::optional<QString>("Gagal memuat data sesi: Data dari layanan tidak dapat "
                                        "dibaca. Coba lagi beberapa saat lagi."));

        // The exam list fails last, and its text replaces the session text: errorMessage holds the
        // latest failure.
        scripted.on("GET", "exam/findByMajorId/1", failure(503));
        awaitTask(provider.fetchExams("1"));
        QCOMPARE(provider.exams().size(), 1);
        QCOMPARE(provider.errorMessage(),
                 std::optional<QString>("Gagal memuat latihan: Layanan sedang bermasalah. Coba "
                                        "lagi beberapa saat lagi."));
        QVERIFY(!provider.isLoading());
    }

    // A list read of a session that has ended by the time it fails (the student signed out and
    // in again while it waited) leaves the new session's lists and error text alone.
    void aFailureOfAnEndedSessionLeavesTheNextOneAlone() {
        // Uses the scripted exam object, whose reads go to the loopback server, while the sign-out
        // and sign-in go through auth on the development service.
        QVERIFY(signIn(kStudent));
        ScriptedExams scripted(*auth);
        ExamProvider& provider = *scripted.exams;
        scripted.on("GET", "exam-submission/findByUserId/1",
                    dataReply({submissionJson("5", "7", "", "2025-03-05T10:00:00Z")}));
        awaitTask(provider.fetchSubmissions("1"));
        QCOMPARE(provider.submissions().size(), 1);

        // This route never answers, so the second fetch waits until its connection is dropped.
        scripted.on("GET", "exam-submission/findByUserId/1", TestHttpReply::never());
        QCoro::Task<void> late = provider.fetchSubmissions("1");
        // Waits until the second read has reached the server, so the sign-out really comes while
        // it waits.
        QTRY_COMPARE(scripted.paths().count("GET exam-submission/findByUserId/1"), 2);
        awaitTask(auth->logoutGoogle(&scope->navigator()));
        QVERIFY(signIn(kStudent));
        // The failure route is set before the connections drop, so whatever the held read ends
        // with is a failure.
        scripted.on("GET", "exam-submission/findByUserId/1", failure(500));
        scripted.server.dropConnections();
        awaitTask(std::move(late));
        // The late failure belongs to the ended session: it leaves the error text empty and the
        // row count unchanged.
        QCOMPARE(provider.errorMessage(), std::nullopt);
        QCOMPARE(provider.submissions().size(), 1);

        // A failure of the session still signed in says so as before, over the rows it had.
        awaitTask(provider.fetchSubmissions("1"));
        QVERIFY(provider.errorMessage().has_value());
        QVERIFY(provider.submissionsLoad().hasFailed());
        QCOMPARE(provider.submissions().size(), 1);
    }

    // After a finish the submissions answer 503 while the exams load: the exams' success
    // answers for the exams only, and the failure of the submissions stays said.
    void aListsSuccessLeavesAnotherListsFailure() {
        QVERIFY(signIn(kStudent));
        ScriptedExams scripted(*auth);
        ExamProvider& provider = *scripted.exams;
        scripted.on("GET", "exam/findByMajorId/1", dataReply({examJson("7")}));
        scripted.on("GET", "exam-submission/findByUserId/1",
                    dataReply({submissionJson("5", "7", "PASS", "2025-03-05T10:00:00Z")}));
        scripted.on("GET", "exam-session/getAll", dataReply({}));
        awaitTask(provider.fetchAllExams());
        QVERIFY(!provider.errorMessage().has_value());

        scripted.on("GET", "exam-submission/findByUserId/1", failure(503));
        awaitTask(provider.fetchAllExams());
        const QString text = "Gagal memuat riwayat pengerjaan: Layanan sedang bermasalah. Coba "
                             "lagi beberapa saat lagi.";
        QCOMPARE(provider.errorMessage(), std::optional(text));
        QCOMPARE(provider.submissionsLoad().error(), std::optional(text));
        // The exam list loaded in the same fetchAllExams and reports success, without clearing the
        // submissions' text.
        QVERIFY(provider.examsLoad().hasSucceeded() && !provider.examsLoad().hasFailed());
        QCOMPARE(provider.submissions().size(), 1);
        // The exams alone once more: still their success only.
        awaitTask(provider.fetchExams("1"));
        QCOMPARE(provider.errorMessage(), std::optional(text));

        // The retry of that load alone clears it.
        scripted.on("GET", "exam-submission/findByUserId/1",
                    dataReply({submissionJson("5", "7", "PASS", "2025-03-05T10:00:00Z")}));
        // Counts the exam loads so far, to show the retry below sends none.
        const int examLoads = scripted.paths().count("GET exam/findByMajorId/1");
        // Reloads only the submissions: that clears their failure and sends no exam request.
        awaitTask(provider.reloadList(ExamProvider::ExamList::Submissions));
        QVERIFY(!provider.errorMessage().has_value());
        QVERIFY(!provider.submissionsLoad().hasFailed());
        QCOMPARE(scripted.paths().count("GET exam/findByMajorId/1"), examLoads);
    }

    // Without the lists the running try cannot be told from none: the start fails and says
    // so, and a retry once the lists can be read continues the same try.
    void aListThatCannotBeReadFailsTheStart_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        const QString unavailable =
            QStringLiteral("Layanan sedang bermasalah. Coba lagi beberapa saat lagi.");
        QTest::newRow("submissions") << "exam-submission/findByUserId/1"
                                     << "Gagal memproses sesi ujian: Gagal memuat riwayat "
                                        "pengerjaan: " +
                                            unavailable;
        QTest::newRow("sessions") << "exam-session/getAll"
                                  << "Gagal memproses sesi ujian: Gagal memuat data sesi: " +
                                         unavailable;
        QTest::newRow("answers of the running try") << "exam-attempt/findByUserId/1"
                                                    << "Gagal memproses sesi ujian: " + unavailable;
    }

    void aListThatCannotBeReadFailsTheStart() {
        QFETCH(QString, path);
        QFETCH(QString, error);
        QVERIFY(signIn(kStudent));
        ScriptedExams scripted(*auth);
        const QJsonObject submission = submissionJson("5", "7", "", "2025-03-05T10:00:00Z");
        const QJsonObject session =
            sessionJson("3", "5", true, QDateTime::currentDateTimeUtc().addSecs(600));
        const QJsonObject answer = attemptJson("40", "5", "OPTION_2", "DOUBTFUL");
        // Registers all three list routes, with the row's own path failing when failing is true.
        // Called again with false, it makes every read succeed.
        const auto lists = [&](bool failing) {
            const auto reply = [&](const QString& listPath, const QJsonArray& data) {
                scripted.on("GET", listPath,
                            failing && listPath == path ? failure(503) : dataReply(data));
            };
            reply("exam-submission/findByUserId/1", {submission});
            reply("exam-session/getAll", {session});
            reply("exam-attempt/findByUserId/1", {answer});
        };
        // The question route is registered separately and never fails, so a failure can only come
        // from the list under test.
        lists(true);
        scripted.on("GET", "exam-question/findByExamId/7",
                    dataReply({questionJson("40"), questionJson("41")}));
        ExamProvider& provider = *scripted.exams;
        awaitTask(provider.startOrResumeExam(ExamModel::fromJson(examJson("7"))));
        // Nothing may be created while the lists are unreadable, or a second try would be opened
        // beside the running one.
        QCOMPARE(provider.tryPhase(), ExamProvider::TryPhase::StartFailed);
        QCOMPARE(provider.tryErrorMessage(), std::optional(error));
        QVERIFY(provider.questions().isEmpty());
        QVERIFY(!provider.activeSession().has_value());
        QVERIFY(!scripted.paths().contains("POST exam-submission/create"));
        QVERIFY(!scripted.paths().contains("POST exam-session/create"));

        // The retry resumes session "ses-3" of submission 5 with attempt 40's answer and doubt
        // mark, still without creating anything.
        lists(false);
        awaitTask(provider.startOrResumeExam(ExamModel::fromJson(examJson("7"))));
        QCOMPARE(provider.tryPhase(), ExamProvider::TryPhase::Answering);
        QVERIFY(!provider.tryErrorMessage().has_value());
        QCOMPARE(provider.activeSession()->examSessionUuid, QString("ses-3"));
        QCOMPARE(provider.answers().value("40").selectedOption, QString("OPTION_2"));
        QVERIFY(provider.isDoubtful("40"));
        QVERIFY(!scripted.paths().contains("POST exam-submission/create"));
        QVERIFY(!scripted.paths().contains("POST exam-session/create"));
    }

    // A create that fails may still have been carried out (its reply is what got lost): the
    // lists are read again and what the service holds is taken; nothing is created twice.
    void aCreateWithoutItsReplyIsNotSentAgain_data() {
        QTest::addColumn<QString>("lostCreate");
        QTest::addColumn<bool>("carriedOut");
        QTest::newRow("submission made") << "submission" << true;
        QTest::newRow("session made") << "session" << true;
        QTest::newRow("submission not made") << "submission" << false;
        QTest::newRow("session not made") << "session" << false;
    }

    void aCreateWithoutItsReplyIsNotSentAgain() {
        QFETCH(QString, lostCreate);
        QFETCH(bool, carriedOut);
        QVERIFY(signIn(kStudent));
        ScriptedExams scripted(*auth);
        // A small service that keeps what is created.
        auto submissions = std::make_shared<QJsonArray>();
        auto sessions = std::make_shared<QJsonArray>();
        const QJsonObject created = submissionJson("5", "7", "", "2025-03-05T10:00:00Z");
        const QJsonObject opened =
            sessionJson("3", "5", true, QDateTime::currentDateTimeUtc().addSecs(1800));
        // The create reply is lost as a 503 whether or not the row was stored.
        const auto lost = [] { return failure(503); };
        scripted.server.on(
            "GET", "/api/exam-submission/findByUserId/1",
            [submissions](const RecordedRequest&) { return dataReply(*submissions); });
        scripted.server.on("GET", "/api/exam-session/getAll",
                           [sessions](const RecordedRequest&) { return dataReply(*sessions); });
        // For example, in "submission made" this stores submission 5 and answers 503. The start
        // then reads the lists again, finds submission 5 ungraded, creates only its session, and
        // ends Answering on "ses-3".
        scripted.server.on("POST", "/api/exam-submission/create", [=](const RecordedRequest&) {
            if (lostCreate == "submission") {
                if (carriedOut) {
                    submissions->append(created);
                }
                return lost();
            }
            submissions->append(created);
            return dataReply({created});
        });
        // In "session not made" the session create answers 503 without storing anything. The
        // reread finds no session, so the start fails after one submission create and one session
        // create.
        scripted.server.on("POST", "/api/exam-session/create", [=](const RecordedRequest&) {
            if (lostCreate == "session") {
                if (carriedOut) {
                    sessions->append(opened);
                }
                return lost();
            }
            sessions->append(opened);
            return dataReply({opened});
        });
        scripted.on("GET", "exam-question/findByExamId/7",
                    dataReply({questionJson("40"), questionJson("41")}));
        ExamProvider& provider = *scripted.exams;
        awaitTask(provider.startOrResumeExam(ExamModel::fromJson(examJson("7"))));

        // The submission create is sent exactly once in every row: it is never repeated after a
        // lost reply.
        QCOMPARE(scripted.paths().count("POST exam-submission/create"), 1);
        // Zero only when no submission exists after the lost create, so there is nothing to open a
        // session for.
        QCOMPARE(scripted.paths().count("POST exam-session/create"),
                 lostCreate == "submission" && !carriedOut ? 0 : 1);
        if (carriedOut) {
            QCOMPARE(provider.tryPhase(), ExamProvider::TryPhase::Answering);
            QCOMPARE(provider.activeSession()->examSessionUuid, QString("ses-3"));
            QCOMPARE(provider.activeSession()->examSubmissionId, QString("5"));
            QCOMPARE(provider.questions().size(), 2);
        } else {
            QCOMPARE(provider.tryPhase(), ExamProvider::TryPhase::StartFailed);
            // The failure text keeps the start prefix and shows neither an exception name nor the
            // status code.
            QVERIFY(provider.tryErrorMessage()->startsWith("Gagal memproses sesi ujian: "));
            QVERIFY(!provider.tryErrorMessage()->contains("Exception"));
            QVERIFY(!provider.tryErrorMessage()->contains("503"));
            // A retry takes up the submission that was made and only opens its session.
            if (lostCreate == "session") {
                // Replaces the session route with one that succeeds. The retry takes up submission
                // 5 and sends only a second session create.
                scripted.server.on("POST", "/api/exam-session/create", [=](const RecordedRequest&) {
                    sessions->append(opened);
                    return dataReply({opened});
                });
                awaitTask(provider.startOrResumeExam(ExamModel::fromJson(examJson("7"))));
                QCOMPARE(provider.tryPhase(), ExamProvider::TryPhase::Answering);
                QCOMPARE(scripted.paths().count("POST exam-submission/create"), 1);
                QCOMPARE(scripted.paths().count("POST exam-session/create"), 2);
                QCOMPARE(provider.activeSession()->examSubmissionId, QString("5"));
            }
        }
    }

    // The same rows are given in both orders, so the choice cannot rest on the order of the reply.
    void theNewestSubmissionDecides_data() {
        QTest::addColumn<bool>("newestFirst");
        QTest::newRow("newest first") << true;
        QTest::newRow("newest last") << false;
    }

    // Submission 5 is newer (March 5) and ungraded; submission 4 is older (March 1) and passed.
    // Session 3 is 5's running one and is picked. Session 2 is also 5's but not running, and
    // session 1 belongs to the older submission even though it ends later.
    void theNewestSubmissionDecides() {
        QFETCH(bool, newestFirst);
        QVERIFY(signIn(kStudent));
        ScriptedExams scripted(*auth);
        const QJsonObject older = submissionJson("4", "7", "PASS", "2025-03-01T10:00:00Z");
        const QJsonObject newer = submissionJson("5", "7", "", "2025-03-05T10:00:00Z");
        scripted.on("GET", "exam-submission/findByUserId/1",
                    dataReply(newestFirst ? QJsonArray{newer, older} : QJsonArray{older, newer}));
        // The end is 1.9 seconds ahead, so the countdown truncates to at most one second once the
        // start has run.
        const QDateTime end = QDateTime::currentDateTimeUtc().addMSecs(1900);
        scripted.on("GET", "exam-session/getAll",
                    dataReply({sessionJson("1", "4", true, end.addSecs(600)),
                               sessionJson("2", "5", false, end.addSecs(900)),
                               sessionJson("3", "5", true, end)}));
        scripted.on("GET", "exam-question/findByExamId/7",
                    dataReply({questionJson("40"), questionJson("41")}));
        scripted.on("GET", "exam-attempt/findByUserId/1", dataReply({}));
        awaitTask(scripted.exams->startOrResumeExam(ExamModel::fromJson(examJson("7"))));
        QVERIFY(!scripted.exams->tryErrorMessage().has_value());
        QVERIFY(!scripted.exams->isFinished());
        QCOMPARE(scripted.exams->questions().size(), 2);
        QVERIFY(scripted.exams->answers().isEmpty());
        QCOMPARE(scripted.exams->activeSession()->examSessionUuid, QString("ses-3"));
        QVERIFY(scripted.exams->remainingSeconds() <= 1);
        QVERIFY(!scripted.paths().contains("POST exam-submission/create"));
    }

    // Of the three attempts, only the two for submission 5 are kept; the one for submission 4
    // (question 41) is dropped. So only question 40 has an answer.
    void resumedAnswersKeepOnlyTheirSubmission() {
        QVERIFY(signIn(kStudent));
        ScriptedExams scripted(*auth);
        scripted.on("GET", "exam-submission/findByUserId/1",
                    dataReply({submissionJson("5", "7", "", "2025-03-05T10:00:00Z")}));
        scripted.on(
            "GET", "exam-session/getAll",
            dataReply({sessionJson("3", "5", true, QDateTime::currentDateTimeUtc().addSecs(600))}));
        scripted.on("GET", "exam-question/findByExamId/7",
                    dataReply({questionJson("40"), questionJson("41")}));
        scripted.on("GET", "exam-attempt/findByUserId/1",
                    dataReply({attemptJson("40", "5", "OPTION_1", "ANSWERED"),
                               attemptJson("41", "4", "OPTION_2", "DOUBTFUL"),
                               attemptJson("40", "5", "OPTION_2", "DOUBTFUL")}));
        awaitTask(scripted.exams->startOrResumeExam(ExamModel::fromJson(examJson("7"))));
        QCOMPARE(scripted.exams->answers().keys(), QList<QString>{"40"});
        // A later attempt of the same question replaces the earlier one.
        QCOMPARE(scripted.exams->answers().value("40").selectedOption, QString("OPTION_2"));
        // The later attempt for question 40 is DOUBTFUL, so 40 is the one doubtful id, taken from
        // the attempt that won.
        QCOMPARE(scripted.exams->doubtfulQuestionIds(), QSet<QString>{"40"});
    }

    // Session 3 ended one second ago. The start closes it with a PUT, submits submission 5, and
    // then reloads the lists; the exam route is there for that reload.
    void expiredTryIsClosedWithTheCurrentTime() {
        QVERIFY(signIn(kStudent));
        ScriptedExams scripted(*auth);
        const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(-1);
        const QJsonObject submission = submissionJson("5", "7", "", "2025-03-05T10:00:00Z");
        scripted.on("GET", "exam-submission/findByUserId/1", dataReply({submission}));
        scripted.on("GET", "exam-session/getAll", dataReply({sessionJson("3", "5", true, end)}));
        scripted.on("PUT", "exam-session/update/ses-3",
                    dataReply({sessionJson("3", "5", false, end)}));
        scripted.on("POST", "exam-submission/submitSubmission/sub-5", dataReply({submission}));
        scripted.on("GET", "exam/findByMajorId/1", dataReply({examJson("7")}));
        awaitTask(scripted.exams->startOrResumeExam(ExamModel::fromJson(examJson("7"))));
        QVERIFY(scripted.exams->isFinished());
        QVERIFY(scripted.exams->questions().isEmpty());
        // Then the lists: a second load of the sessions.
        QTRY_COMPARE(scripted.paths().count("GET exam-session/getAll"), 2);
        QTRY_VERIFY(!scripted.exams->isLoading());

        const QStringList paths = scripted.paths();
        // The session must be closed before the submission is submitted.
        QVERIFY(paths.indexOf("PUT exam-session/update/ses-3") <
                paths.indexOf("POST exam-submission/submitSubmission/sub-5"));
        QVERIFY(!paths.contains("GET exam-question/findByExamId/7"));
        // The close sends five form fields in a fixed order: user, submission, running flag, start
        // and end.
        const FormFields closing =
            formFieldsOf(scripted.request("PUT exam-session/update/ses-3")->body);
        QCOMPARE(closing.size(), 5);
        QCOMPARE(closing.at(0).first, QString("user_id"));
        QCOMPARE(closing.at(0).second, QString("1"));
        QCOMPARE(closing.at(1).first, QString("exam_submission_id"));
        QCOMPARE(closing.at(1).second, QString("5"));
        QCOMPARE(closing.at(2).first, QString("is_running"));
        QCOMPARE(closing.at(2).second, QString("0"));
        // The start was sent without a zone mark: it is UTC, and goes back marked so.
        QCOMPARE(closing.at(3).second, QString("2025-03-05T10:00:00.000Z"));
        QVERIFY(closing.at(4).second.endsWith('Z'));
        // The close time is the current time, checked to within ten seconds, not the session's
        // planned end.
        const QDateTime closedAt = QDateTime::fromString(closing.at(4).second, Qt::ISODateWithMs);
        QVERIFY(qAbs(closedAt.secsTo(QDateTime::currentDateTimeUtc())) < 10);
    }

    // Worked numbers: 1799.6 seconds left gives 1799; 0.999 gives 0; one second past gives 0, not
    // -1. A local end is compared in UTC, so a "now" 60 seconds before it gives 60.
    void remainingSecondsRoundTowardZero_data() {
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("seconds");
        const QDateTime end(QDate(2025, 3, 5), QTime(10, 30), Qt::UTC);
        QTest::newRow("half an hour less 0.4 s") << end << end.addSecs(-1800).addMSecs(400) << 1799;
        QTest::newRow("one second ahead") << end << end.addSecs(-1) << 1;
        QTest::newRow("just under one second") << end << end.addMSecs(-999) << 0;
        QTest::newRow("at the end") << end << end << 0;
        QTest::newRow("past") << end << end.addSecs(1) << 0;
        const QDateTime localEnd(QDate(2025, 3, 5), QTime(10, 30), Qt::LocalTime);
        QTest::newRow("local end") << localEnd << localEnd.toUTC().addSecs(-60) << 60;
    }

    void remainingSecondsRoundTowardZero() {
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, now);
        QFETCH(int, seconds);
        // secondsUntil is static, so the rows need no exam object or clock.
        QCOMPARE(ExamProvider::secondsUntil(end, now), seconds);
    }

    // The exams come in the order 9, 7, 8. Sessions 1 to 3 run for submissions 5, 6 and 4; session
    // 4, for submission 3, does not run.
    void inProgressListsEachExamOnceInExamOrder() {
        QVERIFY(signIn(kStudent));
        ScriptedExams scripted(*auth);
        const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(600);
        scripted.on("GET", "exam/findByMajorId/1",
                    dataReply({examJson("9"), examJson("7"), examJson("8")}));
        scripted.on(
            "GET", "exam-session/getAll",
            dataReply({sessionJson("1", "5", true, later), sessionJson("2", "6", true, later),
                       sessionJson("3", "4", true, later), sessionJson("4", "3", false, later)}));
        // Sessions loaded, submissions not (yet): nothing is in progress.
        scripted.on("GET", "exam-submission/findByUserId/1", failure(500));
        awaitTask(scripted.exams->fetchAllExams());
        QCOMPARE(scripted.exams->sessions().size(), 4);
        QVERIFY(scripted.exams->inProgressExams().isEmpty());

        // Submissions 5 and 6 both belong to exam 7, 4 to exam 9, and the passed 3 to exam 8. The
        // result is 9 then 7, in exam order, with 7 listed once and 8 left out.
        scripted.on("GET", "exam-submission/findByUserId/1",
                    dataReply({submissionJson("5", "7", "", "2025-03-05T10:00:00Z"),
                               submissionJson("6", "7", "", "2025-03-05T11:00:00Z"),
                               submissionJson("4", "9", "", "2025-03-05T09:00:00Z"),
                               submissionJson("3", "8", "PASS", "2025-03-05T08:00:00Z")}));
        awaitTask(scripted.exams->fetchAllExams());
        QCOMPARE(examIdsOf(scripted.exams->inProgressExams()), QStringList({"9", "7"}));
    }
};

// Creates the application object and runs each private slot of the class as a test; the moc
// include is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ExamProviderTest)
#include "tst_exam_provider.moc"
