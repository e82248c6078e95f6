// The development service's exam endpoints, over loopback HTTP, read back with the client's
// own record readers.
#include "core/clock.h"
#include "data/models/exam_attempt_model.h"
#include "data/models/exam_model.h"
#include "data/models/exam_question_model.h"
#include "data/models/exam_session_model.h"
#include "data/models/exam_submission_model.h"
#include "dev_service.h"
#include "routes/exam_routes.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velora;
using velora::dev::DevService;

namespace {

// Runs the development service's exam endpoints over loopback HTTP and checks their status codes
// and bodies, reading records back through the client's model parsers. Caller builds each request
// with the service's API key and an optional bearer token, sends a JSON or multipart body, and
// blocks until the reply finishes. Result holds the status and the parsed JSON object, and readAll
// turns its "data" array into models. The test class composes these calls into helpers that depend
// on the caller and token set up in init. Every test starts a fresh service, and cleanup tears it
// down after the test.
const QString kPassword = QStringLiteral("rahasia123");
const QString kStudent = QStringLiteral("mahasiswa@velora.id");         // user 1, major 1
const QString kOtherStudent = QStringLiteral("tanpajurusan@velora.id"); // user 2

using Fields = QList<std::pair<QString, QString>>;

// Status stays 0 when the reply carries no HTTP status, as after a timeout abort. Body is an empty
// object when the payload is not a JSON object.
struct Result {
    int status = 0;
    QJsonObject body;

    // Yields an undefined value when the body has no "data" key, so list() then gives an empty
    // array and readAll gives no records.
    QJsonValue data() const { return body.value(QStringLiteral("data")); }
    QJsonArray list() const { return data().toArray(); }
    // Callers use this on replies whose data array carries the created or updated record.
    QJsonObject first() const { return list().first().toObject(); }
};

// Requests as the client sends them: the API key, JSON content type on requests without a
// form, multipart forms, and a bearer token.
class Caller {
public:
    // Holds only a reference, so the service must outlive the caller. Requests bypass any system
    // proxy so loopback calls reach the service directly.
    explicit Caller(DevService& service)
        : m_service(service) {
        m_manager.setProxy(QNetworkProxy::NoProxy);
    }

    // Posts a JSON login with with_token set and returns data.token. On any failure this is an
    // empty string, which init and anotherUsersTriesAreOutOfReach check for.
    QString signIn(const QString& email) {
        const QJsonObject body{{"email", email},
                               {"password", kPassword},
                               {"with_token", "true"},
                               {"device_name", "DESKTOP-EXAM"},
                               {"device_type", "Windows 11 Pro"},
                               {"ip_address", "127.0.0.1"},
                               {"app_check_token", "-"},
                               {"firebase_cloud_messaging_token", "-"}};
        // An empty token means no Authorization header, since no one is signed in yet.
        QNetworkRequest request = requestFor("auth/login/email", {});
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const Result result =
            finish(m_manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        return result.data().toObject().value("token").toString();
    }

    // One code path for GET, POST, PUT and DELETE: sendCustomRequest takes the verb as given and
    // sends no body.
    Result call(const QByteArray& method, const QString& path, const QString& token) {
        QNetworkRequest request = requestFor(path, token);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return finish(m_manager.sendCustomRequest(request, method));
    }

    // Each field becomes one form-data part named after the field, with its value as a UTF-8 body.
    Result form(const QByteArray& method, const QString& path, const Fields& fields,
                const QString& token) {
        // Allocated on the heap because the multipart body must stay alive until the reply has
        // read it.
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] : fields) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value.toUtf8());
            multipart->append(part);
        }
        QNetworkReply* reply =
            m_manager.sendCustomRequest(requestFor(path, token), method, multipart);
        // Parenting to the reply ties the multipart's lifetime to it, so the deleteLater in finish
        // frees both.
        multipart->setParent(reply);
        return finish(reply);
    }

private:
    // The path is appended to the base URL as-is. An empty major id therefore yields a URL ending
    // in "exam/findByMajorId/".
    QNetworkRequest requestFor(const QString& path, const QString& token) const {
        QNetworkRequest request(QUrl(m_service.baseUrl() + path));
        request.setRawHeader("x-api-key", m_service.apiKey().toUtf8());
        if (!token.isEmpty()) {
            // Added only for a non-empty token, so passing QString() tests a request with no
            // bearer at all.
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        }
        return request;
    }

    // Spins the event loop for up to 15000 ms until the reply finishes. On timeout it aborts the
    // reply, which leaves no status attribute, so the status reads 0 and the body is empty. The
    // reply is read before deleteLater schedules its deletion.
    static Result finish(QNetworkReply* reply) {
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 15000)) {
            reply->abort();
        }
        Result result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return result;
    }

    DevService& m_service;
    QNetworkAccessManager m_manager;
};

// Converts each element of the reply's data array with the model's own fromJson. A reply without
// an array yields an empty list.
template <typename Model> QList<Model> readAll(const Result& result) {
    QList<Model> records;
    for (const QJsonValue& item : result.list()) {
        records.append(Model::fromJson(item.toObject()));
    }
    return records;
}

} // namespace

// QtTest calls init before and cleanup after each private slot, so every test sees only the seeded
// data plus its own changes.
class DevServiceExamsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevService> service;
    // Declared after service, so it is destroyed first when the test object goes away.
    std::unique_ptr<Caller> caller;
    // Bearer token of the first student, used by every helper.
    QString token;

    // Creates a submission for user 1 and the given exam. The QCOMPARE sits in a lambda because
    // QCOMPARE returns from the enclosing function on failure, which must return void. A failure
    // is recorded, but the helper still parses whatever first() yields.
    ExamSubmissionModel newSubmission(const QString& examId) {
        const Result created = caller->form("POST", "exam-submission/create",
                                            {{"user_id", "1"}, {"exam_id", examId}}, token);
        [&] { QCOMPARE(created.status, 200); }();
        return ExamSubmissionModel::fromJson(created.first());
    }

    // The default window runs from 10:00 to 10:45 UTC. lateAnswersAreRefused sets the clock
    // relative to that 10:45 end.
    Result openSession(const QString& submissionId,
                       const QString& start = "2030-01-01T10:00:00.000Z",
                       const QString& end = "2030-01-01T10:45:00.000Z") {
        return caller->form("POST", "exam-session/create",
                            {{"user_id", "1"},
                             {"exam_submission_id", submissionId},
                             {"is_running", "1"},
                             {"session_started_at", start},
                             {"session_finished_at", end}},
                            token);
    }

    // An empty uuid sends a create; otherwise it sends a PUT to update that attempt. is_correct is
    // always sent as "0". aTryIsScoredAndGradedOnSubmit still expects correct answers to come back
    // flagged correct, so the service must work this out itself.
    Result answer(const QString& submissionId, const QString& examId, const QString& questionId,
                  const QString& option, const QString& uuid = {},
                  const QString& status = "ANSWERED") {
        const Fields fields{{"user_id", "1"},
                            {"exam_id", examId},
                            {"exam_question_id", questionId},
                            {"exam_submission_id", submissionId},
                            {"selected_option", option},
                            {"is_correct", "0"},
                            {"attempt_status", status}};
        return uuid.isEmpty() ? caller->form("POST", "exam-attempt/create", fields, token)
                              : caller->form("PUT", "exam-attempt/update/" + uuid, fields, token);
    }

    // Questions come back in the order later tests index into, for example the first question in
    // the list.
    QList<ExamQuestionModel> questionsOf(const QString& examId) {
        return readAll<ExamQuestionModel>(
            caller->call("GET", "exam-question/findByExamId/" + examId, token));
    }

private slots:
    // Fails the test with the service's own error text when the loopback server cannot start.
    void init() {
        service = std::make_unique<DevService>();
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        caller = std::make_unique<Caller>(*service);
        token = caller->signIn(kStudent);
        QVERIFY(!token.isEmpty());
    }

    // The caller goes before the service because it holds a reference to it.
    void cleanup() {
        caller.reset();
        service.reset();
    }

    // One row per exam route. A 401 is expected before any record lookup, so the ids in the paths
    // need not exist.
    void everyEndpointNeedsABearer_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("X1") << QByteArray("GET") << "exam-session/getAll";
        QTest::newRow("X2") << QByteArray("GET") << "exam-submission/findByUserId/1";
        QTest::newRow("X3") << QByteArray("GET") << "exam/findByMajorId/1";
        QTest::newRow("X4") << QByteArray("GET") << "exam-attempt/findByUserId/1";
        QTest::newRow("X5") << QByteArray("GET") << "exam-question/findByExamId/1";
        QTest::newRow("X6") << QByteArray("POST") << "exam-submission/submitSubmission/u";
        QTest::newRow("X7") << QByteArray("PUT") << "exam-session/update/u";
        QTest::newRow("X8") << QByteArray("POST") << "exam-session/create";
        QTest::newRow("X9") << QByteArray("POST") << "exam-submission/create";
        QTest::newRow("X10") << QByteArray("POST") << "exam-attempt/create";
        QTest::newRow("X11") << QByteArray("PUT") << "exam-attempt/update/u";
        QTest::newRow("X12") << QByteArray("DELETE") << "exam-submission/delete/u";
    }

    // Checks two cases: no Authorization header at all, and a bearer token the service never
    // issued.
    void everyEndpointNeedsABearer() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QCOMPARE(caller->call(method, path, QString()).status, 401);
        QCOMPARE(caller->call(method, path, "not-a-token").status, 401);
    }

    // Expected ids are compared as an ordered list, so major 1 must return exam 1 and then exam 2.
    // An unknown major and an empty id must both give 200 with an empty array, not an error.
    void examsOfAMajorAreTheActiveOnes_data() {
        QTest::addColumn<QString>("majorId");
        QTest::addColumn<QStringList>("examIds");
        QTest::newRow("major 1 without its inactive exam") << "1" << QStringList{"1", "2"};
        QTest::newRow("major 2") << "2" << QStringList{"3"};
        QTest::newRow("major 5") << "5" << QStringList{"6"};
        QTest::newRow("unknown major") << "99" << QStringList{};
        QTest::newRow("empty major") << "" << QStringList{};
    }

    // Besides the ids, each exam's questionTotal string must equal the number of questions its
    // question endpoint returns, for example "5" for five, and its duration must be positive.
    void examsOfAMajorAreTheActiveOnes() {
        QFETCH(QString, majorId);
        QFETCH(QStringList, examIds);
        const Result result = caller->call("GET", "exam/findByMajorId/" + majorId, token);
        QCOMPARE(result.status, 200);
        QVERIFY(result.data().isArray());
        QStringList read;
        for (const ExamModel& exam : readAll<ExamModel>(result)) {
            read << exam.examId;
            QCOMPARE(exam.questionTotal, QString::number(questionsOf(exam.examId).size()));
            QVERIFY(exam.examDuration > 0);
        }
        QCOMPARE(read, examIds);
    }

    // Walks every active exam of majors 1 to 5 and each of their questions. options() must equal
    // the leading run of option1..option5, so a gap such as an empty option2 followed by a filled
    // option3 fails.
    void demoQuestionsHaveContiguousOptionsAndACorrectOne() {
        int seen = 0;
        for (const char* major : {"1", "2", "3", "4", "5"}) {
            for (const ExamModel& exam : readAll<ExamModel>(
                     caller->call("GET", "exam/findByMajorId/" + QString(major), token))) {
                for (const ExamQuestionModel& question : questionsOf(exam.examId)) {
                    ++seen;
                    const QStringList fields{question.option1, question.option2, question.option3,
                                             question.option4, question.option5};
                    const QStringList options = question.options();
                    QVERIFY(options.size() >= 2);
                    QCOMPARE(fields.mid(0, options.size()), options);
                    // Reads the digits after the seven-character "OPTION_" prefix: "OPTION_4"
                    // gives 4. With four options, 4 is within range and 5 fails.
                    const int correct = question.correctOption.mid(7).toInt();
                    QVERIFY2(question.correctOption.startsWith("OPTION_") && correct >= 1 &&
                                 correct <= options.size(),
                             qPrintable(question.examQuestionId));
                    QVERIFY(!question.questionDiscussion.isEmpty());
                }
            }
        }
        // Exam 7 is expected to answer 404 on its question list.
        QVERIFY(seen >= 15);
        QCOMPARE(caller->call("GET", "exam-question/findByExamId/7", token).status, 404);
    }

    // User 1's seed data holds two submissions in the order PASS then FAIL, two sessions with none
    // running, and ten attempts, each with a uuid.
    void seededHistoryReadsWithTheClientReaders() {
        const auto submissions = readAll<ExamSubmissionModel>(
            caller->call("GET", "exam-submission/findByUserId/1", token));
        QCOMPARE(submissions.size(), 2);
        QCOMPARE(submissions.at(0).submissionGrade, QString("PASS"));
        QCOMPARE(submissions.at(1).submissionGrade, QString("FAIL"));
        const auto sessions =
            readAll<ExamSessionModel>(caller->call("GET", "exam-session/getAll", token));
        QCOMPARE(sessions.size(), 2);
        QVERIFY(!sessions.at(0).isRunning && !sessions.at(1).isRunning);
        const auto attempts =
            readAll<ExamAttemptModel>(caller->call("GET", "exam-attempt/findByUserId/1", token));
        QCOMPARE(attempts.size(), 10);
        qint64 correctOfPassed = 0;
        for (const ExamAttemptModel& attempt : attempts) {
            QVERIFY(!attempt.examAttemptUuid.isEmpty());
            // An attempt counts when it belongs to submission id "1" and is correct. That total
            // must equal the score of the first, passed submission.
            correctOfPassed +=
                attempt.examSubmissionId == QStringLiteral("1") && attempt.isCorrect ? 1 : 0;
        }
        QCOMPARE(correctOfPassed, submissions.at(0).submissionScore);
    }

    void aTryIsScoredAndGradedOnSubmit_data() {
        // Five questions at 60 per cent need 3 correct: 2 of 5 is 40 per cent and fails, while 3
        // of 5 is exactly 60 per cent and passes.
        QTest::addColumn<int>("correctAnswers");
        QTest::addColumn<QString>("grade");
        // Exam 2 has five questions; the pass mark is 60 per cent.
        QTest::newRow("none") << 0 << "FAIL";
        QTest::newRow("two of five") << 2 << "FAIL";
        QTest::newRow("three of five, the pass mark") << 3 << "PASS";
        QTest::newRow("all") << 5 << "PASS";
    }

    // Fresh submission on exam 2, scored 0 and ungraded, with a session opened. Each question is
    // answered wrong through create and then finally through update. Submitting then must give a
    // score equal to correctAnswers and the row's grade.
    void aTryIsScoredAndGradedOnSubmit() {
        QFETCH(int, correctAnswers);
        QFETCH(QString, grade);
        // Pins the service's pass percent so the data rows' grades stay valid.
        QCOMPARE(dev::ExamRoutes::kPassPercent, 60);
        const ExamSubmissionModel submission = newSubmission("2");
        QVERIFY(!submission.isGraded());
        QCOMPARE(submission.submissionScore, 0);
        QCOMPARE(openSession(submission.examSubmissionId).status, 200);

        const QList<ExamQuestionModel> questions = questionsOf("2");
        QCOMPARE(questions.size(), 5);
        for (int i = 0; i < questions.size(); ++i) {
            const ExamQuestionModel& question = questions.at(i);
            // A wrong answer first, then the final one, through create and update.
            const QString wrong =
                question.correctOption == "OPTION_1" ? QString("OPTION_2") : QString("OPTION_1");
            const Result first =
                answer(submission.examSubmissionId, "2", question.examQuestionId, wrong);
            QCOMPARE(first.status, 200);
            const ExamAttemptModel stored = ExamAttemptModel::fromJson(first.first());
            QVERIFY(!stored.isCorrect);
            // The first correctAnswers questions in list order end up correct. With 3, questions
            // 0, 1 and 2 are correct and 3 and 4 stay wrong.
            const QString final = i < correctAnswers ? question.correctOption : wrong;
            const Result second = answer(submission.examSubmissionId, "2", question.examQuestionId,
                                         final, stored.examAttemptUuid);
            QCOMPARE(second.status, 200);
            // The updated attempt is rescored from the new option, even though the form says "0".
            QCOMPARE(ExamAttemptModel::fromJson(second.first()).isCorrect, i < correctAnswers);
        }

        // Submission uses the uuid, not the numeric id.
        const QString submit = "exam-submission/submitSubmission/" + submission.examSubmissionUuid;
        const Result graded = caller->call("POST", submit, token);
        QCOMPARE(graded.status, 200);
        const ExamSubmissionModel result = ExamSubmissionModel::fromJson(graded.first());
        QCOMPARE(result.submissionScore, correctAnswers);
        QCOMPARE(result.submissionGrade, grade);

        // A repeated submit changes nothing, and the graded try takes no more answers.
        const Result again = caller->call("POST", submit, token);
        // Submitting again returns a record equal to the first graded one. A later answer to the
        // graded try gets 409.
        QCOMPARE(again.status, 200);
        QCOMPARE(ExamSubmissionModel::fromJson(again.first()), result);
        QCOMPARE(answer(submission.examSubmissionId, "2", questions.first().examQuestionId,
                        questions.first().correctOption)
                     .status,
                 409);
        const auto listed = readAll<ExamSubmissionModel>(
            caller->call("GET", "exam-submission/findByUserId/1", token));
        // The graded record shows up unchanged in the user's submission list.
        QVERIFY(listed.contains(result));
    }

    // No session is opened here, yet both answers are expected to succeed. The second create
    // carries no uuid but must land on the same attempt: same id and uuid, with the new option and
    // status.
    void attemptsAreOnePerQuestionAndSubmission() {
        const ExamSubmissionModel submission = newSubmission("1");
        const QString questionId = questionsOf("1").first().examQuestionId;
        const Result first = answer(submission.examSubmissionId, "1", questionId, "OPTION_1");
        // A second create for the same question (the client's create race) updates it.
        const Result second =
            answer(submission.examSubmissionId, "1", questionId, "OPTION_2", {}, "DOUBTFUL");
        QCOMPARE(first.status, 200);
        QCOMPARE(second.status, 200);
        const ExamAttemptModel a = ExamAttemptModel::fromJson(first.first());
        const ExamAttemptModel b = ExamAttemptModel::fromJson(second.first());
        QCOMPARE(b.examAttemptUuid, a.examAttemptUuid);
        QCOMPARE(b.examAttemptId, a.examAttemptId);
        QCOMPARE(b.selectedOption, QString("OPTION_2"));
        QCOMPARE(b.attemptStatus, QString("DOUBTFUL"));
        QCOMPARE(b.examQuestionId, questionId.toLongLong());
        int ofSubmission = 0;
        for (const ExamAttemptModel& attempt :
             readAll<ExamAttemptModel>(caller->call("GET", "exam-attempt/findByUserId/1", token))) {
            // The bool adds 0 or 1, so exactly one attempt of this submission may exist after the
            // two creates.
            ofSubmission += attempt.examSubmissionId == submission.examSubmissionId;
        }
        QCOMPARE(ofSubmission, 1);
    }

    // Answers are taken while the try's session runs; a late one is refused with a message.
    void lateAnswersAreRefused_data() {
        // The session ends at 10:45:00. One second before is accepted, and four seconds after is
        // still accepted, so a short grace period follows the end. A full minute after is refused.
        // A try closed at 10:20 refuses an answer sent at 10:30.
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("status");
        QTest::newRow("before the end") << "2030-01-01T10:44:59.000Z" << false << 200;
        QTest::newRow("on its way at the end") << "2030-01-01T10:45:04.000Z" << false << 200;
        QTest::newRow("after the end") << "2030-01-01T10:46:00.000Z" << false << 409;
        QTest::newRow("a closed try") << "2030-01-01T10:30:00.000Z" << true << 409;
    }

    // The clock is fixed only around the answer call. It returns to system time before any check,
    // so a failing comparison cannot leave it fixed.
    void lateAnswersAreRefused() {
        QFETCH(QString, now);
        QFETCH(bool, closed);
        QFETCH(int, status);
        const ExamSubmissionModel submission = newSubmission("1");
        const Result opened = openSession(submission.examSubmissionId);
        QCOMPARE(opened.status, 200);
        if (closed) {
            // Closes the running session with a 10:20 end before the fixed-time answer is sent.
            const ExamSessionModel session = ExamSessionModel::fromJson(opened.first());
            const Result closing =
                caller->form("PUT", "exam-session/update/" + session.examSessionUuid,
                             {{"user_id", "1"},
                              {"exam_submission_id", submission.examSubmissionId},
                              {"is_running", "0"},
                              {"session_started_at", "2030-01-01T10:00:00.000Z"},
                              {"session_finished_at", "2030-01-01T10:20:00.000Z"}},
                             token);
            QCOMPARE(closing.status, 200);
        }
        // Qt's ISO parser reads the trailing "Z" as UTC, matching the UTC times the session was
        // opened with.
        service->clock().setFixed(QDateTime::fromString(now, Qt::ISODateWithMs));
        const Result sent = answer(submission.examSubmissionId, "1",
                                   questionsOf("1").first().examQuestionId, "OPTION_1");
        service->clock().useSystemTime();
        QCOMPARE(sent.status, status);
        // Refused answers carry this exact message in the body's "message" field.
        if (status != 200) {
            QCOMPARE(sent.body.value("message").toString(),
                     QString("Waktu ujian telah habis. Jawaban tidak diterima."));
        }
    }

    // Times without a zone mark are UTC to the service, and every time goes out with "Z".
    void timesWithoutAZoneAreUtc() {
        // Zone-less start and end times must come back with a "Z" appended and unchanged hours.
        // Every exam's created_at must also end in "Z".
        const ExamSubmissionModel submission = newSubmission("1");
        const Result opened = openSession(submission.examSubmissionId, "2030-01-01T10:00:00.000",
                                          "2030-01-01T10:45:00.000");
        QCOMPARE(opened.status, 200);
        QCOMPARE(opened.first().value("session_started_at").toString(),
                 QString("2030-01-01T10:00:00.000Z"));
        QCOMPARE(opened.first().value("session_finished_at").toString(),
                 QString("2030-01-01T10:45:00.000Z"));
        for (const QJsonValue& exam : caller->call("GET", "exam/findByMajorId/1", token).list()) {
            QVERIFY(exam.toObject().value("created_at").toString().endsWith('Z'));
        }
    }

    // Two back-to-back submissions of the same exam must get strictly later creation times,
    // distinct uuids and increasing numeric ids.
    void newSubmissionsAreTheNewestOfTheirExam() {
        const ExamSubmissionModel first = newSubmission("1");
        const ExamSubmissionModel second = newSubmission("1");
        QVERIFY(second.createdAt > first.createdAt);
        QVERIFY(first.examSubmissionUuid != second.examSubmissionUuid);
        QVERIFY(second.examSubmissionId.toLongLong() > first.examSubmissionId.toLongLong());
    }

    // The first session keeps the client's 10:45 UTC end and links to the submission. A second
    // one, with a zone-less start and a six-digit fraction on its end, is accepted too. Afterwards
    // only one session of this submission may be running.
    void sessionsKeepTheClientTimesAndOneRunning() {
        const ExamSubmissionModel submission = newSubmission("1");
        const Result first = openSession(submission.examSubmissionId);
        QCOMPARE(first.status, 200);
        const ExamSessionModel opened = ExamSessionModel::fromJson(first.first());
        QVERIFY(opened.isRunning);
        QCOMPARE(opened.sessionFinishedAt, QDateTime(QDate(2030, 1, 1), QTime(10, 45), Qt::UTC));
        QCOMPARE(opened.examSubmissionId, submission.examSubmissionId);

        // Microseconds and a start without a zone are accepted too.
        const Result second = openSession(submission.examSubmissionId, "2030-01-01T11:00:00.000",
                                          "2030-01-01T11:30:00.250125Z");
        QCOMPARE(second.status, 200);
        int running = 0;
        for (const ExamSessionModel& session :
             readAll<ExamSessionModel>(caller->call("GET", "exam-session/getAll", token))) {
            running += session.isRunning && session.examSubmissionId == submission.examSubmissionId;
        }
        QCOMPARE(running, 1);
    }

    // The first close stores its 10:20 end and stops the session. A second close with 10:25 still
    // answers 200 but keeps 10:20.
    void closingASessionIsIdempotent() {
        const ExamSubmissionModel submission = newSubmission("1");
        const ExamSessionModel session =
            ExamSessionModel::fromJson(openSession(submission.examSubmissionId).first());
        const auto close = [&](const QString& end) {
            return caller->form("PUT", "exam-session/update/" + session.examSessionUuid,
                                {{"user_id", "1"},
                                 {"exam_submission_id", submission.examSubmissionId},
                                 {"is_running", "0"},
                                 {"session_started_at", "2030-01-01T10:00:00.000Z"},
                                 {"session_finished_at", end}},
                                token);
        };
        const Result closed = close("2030-01-01T10:20:00.000Z");
        QCOMPARE(closed.status, 200);
        const ExamSessionModel first = ExamSessionModel::fromJson(closed.first());
        QVERIFY(!first.isRunning);
        QCOMPARE(first.sessionFinishedAt, QDateTime(QDate(2030, 1, 1), QTime(10, 20), Qt::UTC));
        const Result again = close("2030-01-01T10:25:00.000Z");
        QCOMPARE(again.status, 200);
        QCOMPARE(ExamSessionModel::fromJson(again.first()).sessionFinishedAt,
                 first.sessionFinishedAt);
    }

    // After deleting by uuid, the submission and its sessions are gone from every list. User 1's
    // attempt count is back to the seeded ten, so the new attempt went too. A second delete of the
    // same uuid gives 404.
    void deleteRemovesTheSubmissionWithItsTry() {
        const ExamSubmissionModel submission = newSubmission("1");
        QCOMPARE(openSession(submission.examSubmissionId).status, 200);
        QCOMPARE(answer(submission.examSubmissionId, "1", questionsOf("1").first().examQuestionId,
                        "OPTION_1")
                     .status,
                 200);
        const QString path = "exam-submission/delete/" + submission.examSubmissionUuid;
        QCOMPARE(caller->call("DELETE", path, token).status, 200);
        for (const ExamSubmissionModel& s : readAll<ExamSubmissionModel>(
                 caller->call("GET", "exam-submission/findByUserId/1", token))) {
            QVERIFY(s.examSubmissionId != submission.examSubmissionId);
        }
        for (const ExamSessionModel& s :
             readAll<ExamSessionModel>(caller->call("GET", "exam-session/getAll", token))) {
            QVERIFY(s.examSubmissionId != submission.examSubmissionId);
        }
        QCOMPARE(
            readAll<ExamAttemptModel>(caller->call("GET", "exam-attempt/findByUserId/1", token))
                .size(),
            10);
        QCOMPARE(caller->call("DELETE", path, token).status, 404);
    }

    // The second student is signed in on the same caller, but the student token is kept. Lists by
    // user 1's id give 403, and the session list is empty. Submit, delete and session update on
    // user 1's uuids give 404 rather than 403. Creating a submission for user 1 gives 403.
    void anotherUsersTriesAreOutOfReach() {
        const ExamSubmissionModel mine = newSubmission("1");
        const ExamSessionModel session =
            ExamSessionModel::fromJson(openSession(mine.examSubmissionId).first());
        const QString other = caller->signIn(kOtherStudent);
        QVERIFY(!other.isEmpty());
        QCOMPARE(caller->call("GET", "exam-submission/findByUserId/1", other).status, 403);
        QCOMPARE(caller->call("GET", "exam-attempt/findByUserId/1", other).status, 403);
        QCOMPARE(caller->call("GET", "exam-session/getAll", other).list().size(), 0);
        QCOMPARE(
            caller
                ->call("POST", "exam-submission/submitSubmission/" + mine.examSubmissionUuid, other)
                .status,
            404);
        QCOMPARE(caller->call("DELETE", "exam-submission/delete/" + mine.examSubmissionUuid, other)
                     .status,
                 404);
        const Fields closing{{"user_id", "2"},
                             {"exam_submission_id", mine.examSubmissionId},
                             {"is_running", "0"},
                             {"session_started_at", "2030-01-01T10:00:00.000Z"},
                             {"session_finished_at", "2030-01-01T10:10:00.000Z"}};
        QCOMPARE(
            caller->form("PUT", "exam-session/update/" + session.examSessionUuid, closing, other)
                .status,
            404);
        QCOMPARE(caller
                     ->form("POST", "exam-submission/create", {{"user_id", "1"}, {"exam_id", "1"}},
                            other)
                     .status,
                 403);
    }

    void badFormsAreRefused_data() {
        // The base form is a valid answer to question 3 of exam 1, which has four options. Each
        // row swaps one field. OPTION_5 names an empty option, "B" is no option code, the status
        // is lowercase, question 6 belongs elsewhere, exam 2 is not the submission's exam, and
        // "true" is refused as a flag. An unknown submission gives 404, and an empty choice is
        // allowed.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("status");
        // Question 3 of exam 1 has four options.
        QTest::newRow("empty option") << "selected_option"
                                      << "OPTION_5" << 422;
        QTest::newRow("no such code") << "selected_option"
                                      << "B" << 422;
        QTest::newRow("status") << "attempt_status"
                                << "answered" << 422;
        QTest::newRow("question of another exam") << "exam_question_id"
                                                  << "6" << 422;
        QTest::newRow("exam of another submission") << "exam_id"
                                                    << "2" << 422;
        QTest::newRow("correct flag") << "is_correct"
                                      << "true" << 422;
        QTest::newRow("unknown submission") << "exam_submission_id"
                                            << "999" << 404;
        QTest::newRow("choosing nothing is fine") << "selected_option"
                                                  << "" << 200;
    }

    // Every reply, including the 200 for an empty choice, must carry a string message.
    void badFormsAreRefused() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, status);
        const ExamSubmissionModel submission = newSubmission("1");
        // is_correct "1" is accepted in the base form, as the 200 row shows.
        Fields fields{{"user_id", "1"},
                      {"exam_id", "1"},
                      {"exam_question_id", "3"},
                      {"exam_submission_id", submission.examSubmissionId},
                      {"selected_option", "OPTION_4"},
                      {"is_correct", "1"},
                      {"attempt_status", "ANSWERED"}};
        // Replaces the value of each entry named by the row and leaves the others as they are.
        for (auto& entry : fields) {
            if (entry.first == field) {
                entry.second = value;
            }
        }
        const Result result = caller->form("POST", "exam-attempt/create", fields, token);
        QCOMPARE(result.status, status);
        QVERIFY(result.body.value("message").isString());
    }

    // Replaces init's service with one backed by a state file in a temporary folder and creates a
    // submission on exam 2. A second service started on the same file must then list three
    // submissions for user 1, the two seeded ones plus the new one last and equal. The caller and
    // token are rebuilt each time because a new service has its own base URL and sessions.
    void historySurvivesARestartWithAStateFile() {
        QTemporaryDir folder;
        const QString stateFile = folder.filePath("state.json");
        service = std::make_unique<DevService>();
        service->setStateFile(stateFile);
        QVERIFY(service->start());
        caller = std::make_unique<Caller>(*service);
        token = caller->signIn(kStudent);
        const ExamSubmissionModel submission = newSubmission("2");

        service = std::make_unique<DevService>();
        service->setStateFile(stateFile);
        QVERIFY2(service->start(), qPrintable(service->errorString()));
        caller = std::make_unique<Caller>(*service);
        token = caller->signIn(kStudent);
        const auto listed = readAll<ExamSubmissionModel>(
            caller->call("GET", "exam-submission/findByUserId/1", token));
        QCOMPARE(listed.size(), 3);
        QCOMPARE(listed.last(), submission);
    }
};

// Starts a core application without a GUI, giving the network replies the event loop they need.
QTEST_GUILESS_MAIN(DevServiceExamsTest)
#include "tst_devservice_exams.moc"
