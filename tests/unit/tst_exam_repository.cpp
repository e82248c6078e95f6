/*
 * Exercises ExamRepositoryImpl against a local TestHttpServer, driving each repository call
 * through a named operation and checking both the HTTP request it sends and how it reads the
 * reply. The operation function maps each name to a coroutine that calls the repository, and the
 * routes table maps the same name to the method, path and sample record the server should answer
 * with. Each test registers a reply with answer, runs one operation through awaitTask and then
 * inspects server->requests(). init builds a fresh server, client and repository for every test
 * function and data row, so the recorded requests never carry over.
 */
#include "core/network/api_client.h"
#include "core/network/transport_failure.h"
#include "data/models/record_read_error.h"
#include "data/repositories/exam_repository_impl.h"
#include "support/await_task.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace velora;

namespace {

// Runs one operation and answers how many records it read (-1 for the delete).
using Call = std::function<QCoro::Task<int>(ExamRepository&)>;

// An invalid JSON text gives a null document, whose object() is empty, so a typo in a literal
// below yields an empty record rather than an error.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Returns one well-formed record for each kind the routes table names. Every identifier is a JSON
// string, which replyData relies on when it swaps one for a number to make a bad record. Any kind
// that matches no branch, including "attempt", gets the attempt record.
QJsonObject recordOf(const QString& kind) {
    if (kind == "session") {
        return parse(R"({"exam_session_id":"3","exam_submission_id":"77",
            "exam_session_uuid":"s-uuid","is_running":true,
            "session_started_at":"2025-01-31T20:15:00.000Z",
            "session_finished_at":"2025-01-31T21:45:00.000Z",
            "created_at":"2025-01-31T20:15:00.000Z","updated_at":"2025-01-31T20:15:00.000Z"})");
    }
    if (kind == "submission") {
        return parse(R"({"exam_submission_id":"77","user_id":"9","exam_id":"7",
            "exam_submission_uuid":"sub-uuid","submission_score":0,"submission_grade":"",
            "created_at":"2025-01-31T20:15:00.000Z","updated_at":"2025-01-31T20:15:00.000Z"})");
    }
    if (kind == "exam") {
        return parse(R"({"exam_id":"7","major_id":"1","created_by_id":"3","exam_uuid":"e-uuid",
            "exam_name":"Try Out","slug":"try-out","exam_type":"Paket A","exam_duration":90,
            "exam_thumbnail":null,"is_active":true,"question_total":"5",
            "created_at":"2025-01-01T00:00:00.000Z","updated_at":"2025-01-01T00:00:00.000Z"})");
    }
    if (kind == "question") {
        return parse(R"({"exam_question_id":"40","option_1":"<p>A</p>","option_2":"<p>B</p>",
            "correct_option":"OPTION_1","created_at":"2025-01-01T00:00:00.000Z",
            "updated_at":"2025-01-01T00:00:00.000Z","question_categories":[]})");
    }
    return parse(R"({"exam_attempt_id":"5","user_id":"9","exam_id":"7","exam_question_id":"40",
        "exam_submission_id":"77","exam_attempt_uuid":"a-uuid","is_correct":true,
        "selected_option":"OPTION_1","attempt_status":"ANSWERED",
        "created_at":"2025-01-31T20:20:00.000Z","updated_at":"2025-01-31T20:20:00.000Z"})");
}

// The field values and UTC times here are the ones sessionFields expects to see in the multipart
// body, e.g. 21:00 UTC is sent as "2025-01-31T21:00:00.000Z".
ExamSessionRequestModel closingSession() {
    ExamSessionRequestModel request;
    request.userId = "9";
    request.examSubmissionId = "77";
    request.isRunning = "0";
    request.sessionStartedAt = QDateTime(QDate(2025, 1, 31), QTime(20, 15), Qt::UTC);
    request.sessionFinishedAt = QDateTime(QDate(2025, 1, 31), QTime(21, 0), Qt::UTC);
    return request;
}

// Mirrors attemptFields: isCorrect true is expected on the wire as "1" and AttemptStatus::ANSWERED
// as "ANSWERED".
ExamAttemptRequestModel attempt() {
    ExamAttemptRequestModel request;
    request.userId = "9";
    request.examId = "2";
    request.examQuestionId = "40";
    request.examSubmissionId = "77";
    request.isCorrect = true;
    request.selectedOption = "OPTION_3";
    request.attemptStatus = AttemptStatus::ANSWERED;
    return request;
}

ExamSubmissionRequestModel newSubmission() {
    ExamSubmissionRequestModel request;
    request.userId = "9";
    request.examId = "7";
    return request;
}

// Awaits a list-returning call and reduces it to its size, so every operation fits the single Call
// signature.
template <typename T> QCoro::Task<int> countOf(QCoro::Task<QList<T>> task) {
    const QList<T> records = co_await std::move(task);
    co_return static_cast<int>(records.size());
}

// Each lambda captures id by value and builds its request model only when it runs. Any name that
// matches no branch falls through to deleteSubmission, which answers -1 because it returns no
// records.
Call operation(const QString& name, const QString& id = QStringLiteral("9")) {
    if (name == "X1") {
        return [](ExamRepository& r) { return countOf(r.getExamSessions()); };
    }
    if (name == "X2") {
        return [id](ExamRepository& r) { return countOf(r.getExamSubmissions(id)); };
    }
    if (name == "X3") {
        return [id](ExamRepository& r) { return countOf(r.getExams(id)); };
    }
    if (name == "X4") {
        return [id](ExamRepository& r) { return countOf(r.getExamAttempts(id)); };
    }
    if (name == "X5") {
        return [id](ExamRepository& r) { return countOf(r.getExamQuestions(id)); };
    }
    if (name == "X6") {
        return [id](ExamRepository& r) { return countOf(r.submitSubmission(id)); };
    }
    if (name == "X7") {
        return
            [id](ExamRepository& r) { return countOf(r.updateExamSession(closingSession(), id)); };
    }
    if (name == "X8") {
        return [](ExamRepository& r) { return countOf(r.createExamSession(closingSession())); };
    }
    if (name == "X9") {
        return [](ExamRepository& r) { return countOf(r.createExamSubmission(newSubmission())); };
    }
    if (name == "X10") {
        return [](ExamRepository& r) { return countOf(r.createAttempt(attempt())); };
    }
    if (name == "X11") {
        return [id](ExamRepository& r) { return countOf(r.updateAttempt(attempt(), id)); };
    }
    return [id](ExamRepository& r) -> QCoro::Task<int> {
        co_await r.deleteSubmission(id);
        co_return -1;
    };
}

// One expected endpoint per operation name; record is the kind passed to recordOf to build the
// reply.
struct Route {
    QByteArray method;
    QString path; // with "{id}" where the identifier goes
    QString record;
};

// Keyed by the same names that operation handles. X12 also has a record kind so that requests can
// answer every row the same way.
const QHash<QString, Route> routes{
    {"X1", {"GET", "/api/exam-session/getAll", "session"}},
    {"X2", {"GET", "/api/exam-submission/findByUserId/{id}", "submission"}},
    {"X3", {"GET", "/api/exam/findByMajorId/{id}", "exam"}},
    {"X4", {"GET", "/api/exam-attempt/findByUserId/{id}", "attempt"}},
    {"X5", {"GET", "/api/exam-question/findByExamId/{id}", "question"}},
    {"X6", {"POST", "/api/exam-submission/submitSubmission/{id}", "submission"}},
    {"X7", {"PUT", "/api/exam-session/update/{id}", "session"}},
    {"X8", {"POST", "/api/exam-session/create", "session"}},
    {"X9", {"POST", "/api/exam-submission/create", "submission"}},
    {"X10", {"POST", "/api/exam-attempt/create", "attempt"}},
    {"X11", {"PUT", "/api/exam-attempt/update/{id}", "attempt"}},
    {"X12", {"DELETE", "/api/exam-submission/delete/{id}", "submission"}},
};

// The (name, value) fields of a multipart body, in the order they were sent.
FormFields formFieldsOf(const QByteArray& body) {
    // The pattern takes the name from a part's first header line, skips any further header lines
    // and the blank line, then takes the value up to the next CRLF. A value is found only if it
    // sits on one line with no CR, which holds for every expected value here.
    FormFields fields;
    static const QRegularExpression part(
        QStringLiteral("name=\"([^\"]*)\"[^\\r]*\\r\\n(?:[^\\r]+\\r\\n)*\\r\\n([^\\r]*)\\r\\n"));
    auto matches = part.globalMatch(QString::fromUtf8(body));
    while (matches.hasNext()) {
        const auto match = matches.next();
        fields.append({match.captured(1), match.captured(2)});
    }
    return fields;
}

// Expected body of both session calls, in the order formFieldsOf collects them.
const FormFields sessionFields{{"user_id", "9"},
                               {"exam_submission_id", "77"},
                               {"is_running", "0"},
                               {"session_started_at", "2025-01-31T20:15:00.000Z"},
                               {"session_finished_at", "2025-01-31T21:00:00.000Z"}};
// Expected body of both attempt calls; is_correct comes after selected_option in this list.
const FormFields attemptFields{{"user_id", "9"},
                               {"exam_id", "2"},
                               {"exam_question_id", "40"},
                               {"exam_submission_id", "77"},
                               {"selected_option", "OPTION_3"},
                               {"is_correct", "1"},
                               {"attempt_status", "ANSWERED"}};

} // namespace

// Each test function and data row runs between init and cleanup.
class ExamRepositoryTest : public QObject {
    Q_OBJECT

    TestHttpServer* server = nullptr;
    // The repository is built on *client, so it must be destroyed before the client; cleanup
    // resets them in that order.
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<ExamRepositoryImpl> repository;

    // Copies the path first because replace changes the string in place and routes is const. An
    // unknown op yields a default Route, so the path is empty.
    QString pathOf(const QString& op, const QString& id = QStringLiteral("9")) const {
        return QString(routes.value(op).path).replace("{id}", id);
    }

    // The default id matches operation's default, so a test that passes neither sends the request
    // to the path registered here.
    void answer(const QString& op, TestHttpReply reply, const QString& id = "9") {
        server->on(routes.value(op).method, pathOf(op, id), std::move(reply));
    }

    // Wraps data in the reply envelope with "data" and "message" keys that the repository reads.
    static TestHttpReply dataReply(const QJsonValue& data) {
        return TestHttpReply::json(200, QJsonObject{{"data", data}, {"message", "OK"}});
    }

private slots:
    // The server is parented to the test object but is also deleted by hand in cleanup, so each
    // test starts with an empty request log. The key and token set here are what requests expects
    // in the x-api-key and authorization headers.
    void init() {
        server = new TestHttpServer(this);
        QVERIFY(server->listen());
        client = std::make_unique<ApiClient>(
            ApiClientOptions{server->baseUrl() + "/api/", QStringLiteral("key-1")});
        client->setToken("token-1");
        repository = std::make_unique<ExamRepositoryImpl>(*client);
    }

    void cleanup() {
        repository.reset();
        client.reset();
        delete server;
        server = nullptr;
    }

    // Operations with no form fields are expected to send no body, and that includes the delete.
    void requests_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<FormFields>("form"); // empty: no body
        for (const QString op : {"X1", "X2", "X3", "X4", "X5", "X6", "X12"}) {
            QTest::newRow(qPrintable(op)) << op << FormFields{};
        }
        QTest::newRow("X7") << "X7" << sessionFields;
        QTest::newRow("X8") << "X8" << sessionFields;
        QTest::newRow("X9") << "X9" << FormFields{{"user_id", "9"}, {"exam_id", "7"}};
        QTest::newRow("X10") << "X10" << attemptFields;
        QTest::newRow("X11") << "X11" << attemptFields;
    }

    // Each reply holds one record, so every list operation should count 1, while the delete
    // answers -1.
    void requests() {
        QFETCH(QString, op);
        QFETCH(FormFields, form);
        answer(op, dataReply(QJsonArray{recordOf(routes.value(op).record)}));
        QCOMPARE(awaitTask(operation(op)(*repository)), op == "X12" ? -1 : 1);

        QCOMPARE(server->requests().size(), 1);
        const RecordedRequest& request = server->requests().first();
        QCOMPARE(request.method, routes.value(op).method);
        QCOMPARE(request.path, pathOf(op));
        QVERIFY(request.query.isEmpty());
        QCOMPARE(request.header("authorization"), QByteArray("Bearer token-1"));
        QCOMPARE(request.header("x-api-key"), QByteArray("key-1"));
        // A bodiless request still has to carry an application/json content type, while form
        // requests must be multipart with exactly the expected fields.
        if (form.isEmpty()) {
            QCOMPARE(request.header("content-type"), QByteArray("application/json"));
            QVERIFY(request.body.isEmpty());
        } else {
            QVERIFY(request.header("content-type").startsWith("multipart/form-data; boundary="));
            QCOMPARE(formFieldsOf(request.body), form);
        }
    }

    // sent is the percent-encoded id the repository must put into the path. For example,
    // "9/../../auth/logout" has to stay one segment, "9%2F..%2F..%2Fauth%2Flogout", instead of
    // climbing to another route. An empty id leaves the path ending in the route's final slash.
    void identifiersStayOnePathSegment_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sent");
        QTest::newRow("uuid unchanged") << "X6"
                                        << "3f6a2c8e-1b4d"
                                        << "3f6a2c8e-1b4d";
        QTest::newRow("slash") << "X2"
                               << "9/../../auth/logout"
                               << "9%2F..%2F..%2Fauth%2Flogout";
        QTest::newRow("query") << "X5"
                               << "7?all=1"
                               << "7%3Fall%3D1";
        QTest::newRow("space") << "X11"
                               << "a b"
                               << "a%20b";
        QTest::newRow("empty") << "X3"
                               << ""
                               << "";
    }

    // The reply is registered at the encoded path, so a wrongly encoded id misses the registered
    // route and the exact path comparison fails.
    void identifiersStayOnePathSegment() {
        QFETCH(QString, op);
        QFETCH(QString, id);
        QFETCH(QString, sent);
        answer(op, dataReply(QJsonArray{}), sent);
        QCOMPARE(awaitTask(operation(op, id)(*repository)), 0);
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(server->requests().first().path, pathOf(op, sent));
    }

    // An id of ".." must raise AppException before any request leaves, which is why no reply is
    // registered and the request log stays empty.
    void dotSegmentsAreRefused() {
        QVERIFY_THROWS_EXCEPTION(AppException, awaitTask(operation("X12", "..")(*repository)));
        QVERIFY(server->requests().isEmpty());
    }

    // A records value of -1 means the call must throw RecordReadError. A lone object counts as a
    // list of one. Null, a missing data key, text, a non-object item and one record with a numeric
    // exam_session_id all fail the whole result. The submit and session update calls parse their
    // replies too.
    void replyData_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<int>("records"); // -1: the reply fails
        const QJsonValue absent(QJsonValue::Undefined);
        QTest::newRow("one object is a list of one")
            << "X1" << QJsonValue(recordOf("session")) << 1;
        QTest::newRow("empty list") << "X2" << QJsonValue(QJsonArray{}) << 0;
        QTest::newRow("two records")
            << "X5" << QJsonValue(QJsonArray{recordOf("question"), recordOf("question")}) << 2;
        QTest::newRow("null") << "X3" << QJsonValue(QJsonValue::Null) << -1;
        QTest::newRow("missing") << "X4" << absent << -1;
        QTest::newRow("text") << "X9" << QJsonValue("created") << -1;
        QTest::newRow("item not an object")
            << "X10" << QJsonValue(QJsonArray{recordOf("attempt"), 3}) << -1;
        QJsonObject badSession = recordOf("session");
        badSession.insert("exam_session_id", 3);
        QTest::newRow("one bad record fails the list")
            << "X8" << QJsonValue(QJsonArray{recordOf("session"), badSession}) << -1;
        QTest::newRow("submit reads its reply") << "X6" << QJsonValue(QJsonArray{1}) << -1;
        QTest::newRow("session update reads its reply")
            << "X7" << QJsonValue(QJsonArray{QJsonObject{}}) << -1;
    }

    void replyData() {
        QFETCH(QString, op);
        QFETCH(QJsonValue, data);
        QFETCH(int, records);
        QJsonObject body{{"message", "OK"}};
        // Undefined means the data key is left out entirely, which is a different case from an
        // explicit null.
        if (!data.isUndefined()) {
            body.insert("data", data);
        }
        answer(op, TestHttpReply::json(200, body));
        if (records < 0) {
            QVERIFY_THROWS_EXCEPTION(RecordReadError, awaitTask(operation(op)(*repository)));
        } else {
            QCOMPARE(awaitTask(operation(op)(*repository)), records);
        }
    }

    // Question 41 is sent before 40, so this passes only if the list follows the reply order and
    // is not sorted by id.
    void recordsKeepTheReplyOrder() {
        QJsonObject second = recordOf("question");
        second.insert("exam_question_id", "41");
        answer("X5", dataReply(QJsonArray{second, recordOf("question")}));
        const QList<ExamQuestionModel> questions =
            awaitTask(repository->getExamQuestions(QStringLiteral("9")));
        QCOMPARE(questions.size(), 2);
        QCOMPARE(questions.at(0).examQuestionId, QString("41"));
        QCOMPARE(questions.at(1).examQuestionId, QString("40"));
    }

    // The delete must succeed even when the body is plain text and not the JSON envelope.
    void deleteDoesNotReadTheReply() {
        answer("X12", TestHttpReply::raw(200, "not json", "text/plain"));
        QCOMPARE(awaitTask(operation("X12")(*repository)), -1);
    }

    void clientFailuresPassUnchanged_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("status");
        QTest::newRow("list") << "X2" << 500;
        QTest::newRow("create") << "X9" << 422;
        QTest::newRow("delete") << "X12" << 404;
    }

    // A non-2xx status must surface as the client's TransportFailure, of kind BadResponse and with
    // the same status, even though the body has a data field. It must not be turned into a
    // RecordReadError.
    void clientFailuresPassUnchanged() {
        QFETCH(QString, op);
        QFETCH(int, status);
        answer(op, TestHttpReply::json(status, QJsonObject{{"message", "Nope"}, {"data", {}}}));
        try {
            awaitTask(operation(op)(*repository));
            QFAIL("the operation did not fail");
        } catch (const TransportFailure& failure) {
            QCOMPARE(failure.kind(), TransportFailureKind::BadResponse);
            QCOMPARE(failure.statusCode(), status);
        }
    }
};

// Runs the tests without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(ExamRepositoryTest)
#include "tst_exam_repository.moc"
