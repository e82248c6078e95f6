// Answering, sending answers, finishing a try and loading a past try's review, against the
// development service and, for replies it never gives, a scripted loopback server.
#include "data/repositories/exam_repository_impl.h"
#include "support/client_requests.h"
#include "support/exam_fixture.h"
#include "support/manual_exam_clock.h"
#include "support/request_body_parts.h"
#include "support/service_request_log.h"
#include "support/task_probe.h"
#include "support/test_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace velora;
using namespace velora::test;

namespace {

using Fields = QList<std::pair<QString, QString>>;

// A submission with score 0 and an empty grade. It serves both as the scripted running submission
// and as the submit reply.
QJsonObject submissionJson(const QString& id, const QString& examId) {
    return {{"exam_submission_id", id},
            {"user_id", "1"},
            {"exam_id", examId},
            {"exam_submission_uuid", "sub-" + id},
            {"submission_score", 0},
            {"submission_grade", ""},
            {"created_at", "2025-03-05T10:00:00Z"},
            {"updated_at", "2025-03-05T10:00:00Z"}};
}

// The session runs and ends 1800 s after the moment this JSON is built, so a start continues it
// instead of finding it closed.
QJsonObject runningSessionJson(const QString& submissionId) {
    return {{"exam_session_id", "3"},
            {"exam_submission_id", submissionId},
            {"exam_session_uuid", "ses-3"},
            {"is_running", true},
            {"session_started_at", "2025-03-05T10:00:00Z"},
            {"session_finished_at",
             QDateTime::currentDateTimeUtc().addSecs(1800).toString(Qt::ISODateWithMs)},
            {"created_at", "2025-03-05T10:00:00Z"},
            {"updated_at", "2025-03-05T10:00:00Z"}};
}

// A question whose third option is only a picture.
QJsonObject questionJson(const QString& id, const QString& correct) {
    return {{"exam_question_id", id},
            {"option_1", "<p>Bandung</p>"},
            {"option_2", "<p>\n  Jakarta&nbsp;</p>"},
            {"option_3", "<img src=\"peta.png\">"},
            {"option_4", "<p>Medan</p>"},
            {"correct_option", correct},
            {"created_at", "2025-01-01T00:00:00Z"},
            {"updated_at", "2025-01-01T00:00:00Z"},
            {"question_categories", QJsonArray{}}};
}

// Fields other than the question, option and uuid are fixed. is_correct is always false here, so
// the client must not take correctness from this reply. The uuid is the path of a later update.
QJsonObject attemptJson(const QString& questionId, const QString& option, const QString& uuid) {
    return {{"exam_attempt_id", "9"},
            {"user_id", "1"},
            {"exam_id", "7"},
            {"exam_question_id", questionId},
            {"exam_submission_id", "5"},
            {"exam_attempt_uuid", uuid},
            {"is_correct", false},
            {"selected_option", option},
            {"attempt_status", "ANSWERED"},
            {"created_at", "2025-03-05T10:01:00Z"},
            {"updated_at", "2025-03-05T10:01:00Z"}};
}

// Wraps items in the {"data", "message"} envelope with status 200.
TestHttpReply dataReply(const QJsonArray& data) {
    return TestHttpReply::json(200, QJsonObject{{"data", data}, {"message", "OK"}});
}

// An error reply with null data, for any status.
TestHttpReply failure(int status) {
    return TestHttpReply::json(status, QJsonObject{{"data", QJsonValue()}, {"message", "Rusak"}});
}

// Returns the first field with the name. A missing field reads as "<missing>", so it never equals
// an expected value, not even an empty one.
QString field(const Fields& fields, const QString& name) {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return QStringLiteral("<missing>");
}

// Exam 7 with questions 40 and 41 on a scripted service; submission 5 runs, so a start
// continues it with the attempts the script gives.
struct ScriptedTry {
    // A loopback server that answers each method and path with the reply registered for it and
    // records every request.
    TestHttpServer server;
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<ExamRepositoryImpl> repository;
    std::unique_ptr<ExamProvider> exams;

    // The auth provider comes from the fixture, which init() has signed in. The routes use user 1.
    ScriptedTry(AuthProvider& auth, const QString& correct, const QJsonArray& attempts) {
        // Without a port the whole test binary stops, since there is nothing to test against.
        if (!server.listen()) {
            qFatal("no loopback port");
        }
        // The key "k" is arbitrary: the scripted server does not check it.
        client = std::make_unique<ApiClient>(ApiClientOptions{server.baseUrl() + "/api/", "k"});
        repository = std::make_unique<ExamRepositoryImpl>(*client);
        exams = std::make_unique<ExamProvider>(*repository, auth);
        // These four replies let start() find submission 5 with a running session, two questions
        // and the given attempts.
        on("GET", "exam-submission/findByUserId/1", dataReply({submissionJson("5", "7")}));
        on("GET", "exam-session/getAll", dataReply({runningSessionJson("5")}));
        on("GET", "exam-question/findByExamId/7",
           dataReply({questionJson("40", correct), questionJson("41", correct)}));
        on("GET", "exam-attempt/findByUserId/1", dataReply(attempts));
    }

    ~ScriptedTry() {
        // Sends still on their way end while the exam state that awaits them stands.
        client->endRequests();
    }

    // Route paths are written without the "/api/" prefix, which this adds.
    void on(const QByteArray& method, const QString& path, TestHttpReply reply) {
        server.on(method, "/api/" + path, std::move(reply));
    }

    // Starts or resumes exam 7. Since submission 5 runs, this continues it. Fewer than two loaded
    // questions stop the binary.
    void start() {
        ExamModel exam;
        exam.examId = "7";
        exam.examName = "Ujian 7";
        exam.examDuration = 30;
        awaitTask(exams->startOrResumeExam(exam));
        if (exams->questions().size() != 2) {
            qFatal("the scripted try did not start");
        }
    }

    // Matches "METHOD path" with the 5-character "/api/" prefix removed. The pointers refer to the
    // server's own recorded list and are read while this object exists.
    QList<const RecordedRequest*> requestsTo(const QString& methodAndPath) const {
        QList<const RecordedRequest*> found;
        for (const RecordedRequest& request : server.requests()) {
            if (QString::fromLatin1(request.method) + ' ' + request.path.mid(5) == methodAndPath) {
                found << &request;
            }
        }
        return found;
    }
};

} // namespace

class ExamAnsweringTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ExamServiceFixture> fixture;

    ExamProvider& exams() { return fixture->exams(); }

    // The student's stored attempts of the current try, by question.
    QHash<QString, ExamAttemptModel> storedAttempts() {
        QHash<QString, ExamAttemptModel> stored;
        const QString submissionId = exams().activeSession()->examSubmissionId;
        for (const ExamAttemptModel& attempt :
             awaitTask(fixture->repository().getExamAttempts("1"))) {
            if (attempt.examSubmissionId == submissionId) {
                stored.insert(QString::number(attempt.examQuestionId), attempt);
            }
        }
        return stored;
    }

    QString questionId(int index) { return exams().questions().at(index).examQuestionId; }
    // The code of the option at `position` among the question's listed options.
    QString optionCode(int index, int position) {
        return exams().questions().at(index).listedOptions().at(position).code;
    }

private slots:
    // Every test function starts with a fresh fixture that is already signed in.
    void init() {
        fixture = std::make_unique<ExamServiceFixture>();
        QVERIFY(fixture->signIn());
    }

    void cleanup() { fixture.reset(); }

    void answersAndDoubtMarksStayOnThisMachine() {
        ServiceRequestLog log;
        awaitTask(exams().startOrResumeExam(fixture->exam("1")));
        QVERIFY(exams().answers().isEmpty());
        QSignalSpy changes(&exams(), &ExamProvider::changed);

        // Position 1 of the first question's listed options is OPTION_2, as the next check shows.
        exams().selectAnswer(questionId(0), optionCode(0, 1));
        const ExamAttemptModel first = exams().answers().value(questionId(0));
        QCOMPARE(first.selectedOption, QString("OPTION_2"));
        QCOMPARE(first.attemptStatus, QString("ANSWERED"));
        QCOMPARE(first.examQuestionId, questionId(0).toLongLong());
        QCOMPARE(first.examSubmissionId, exams().activeSession()->examSubmissionId);
        QCOMPARE(first.userId, qint64(1));
        // No uuid yet: selecting an answer stores it locally and sends nothing.
        QVERIFY(first.examAttemptUuid.isEmpty());

        // A doubt mark alone creates no local answer.
        exams().setDoubt(questionId(1), true);
        QVERIFY(exams().isDoubtful(questionId(1)));
        QVERIFY(!exams().answers().contains(questionId(1)));
        exams().selectAnswer(questionId(0), "OPTION_1");
        QCOMPARE(exams().answers().value(questionId(0)).selectedOption, QString("OPTION_1"));
        // Changing the answer keeps the creation time of the first choice.
        QCOMPARE(exams().answers().value(questionId(0)).createdAt, first.createdAt);
        QVERIFY(!exams().isDoubtful(questionId(0)));
        exams().setDoubt(questionId(1), false);
        QVERIFY(!exams().isDoubtful(questionId(1)));
        // Four changes: one selection, one mark, another selection and one unmark.
        QCOMPARE(changes.count(), 4);

        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QCOMPARE(log.count("POST", "/api/exam-attempt/create"), 0);
    }

    void leavingAQuestionSendsItsAnswer() {
        ServiceRequestLog log;
        awaitTask(exams().startOrResumeExam(fixture->exam("1")));
        // Question 1 is answered correctly ("Stack" is its second option), question 2 only
        // marked as doubtful, question 3 answered and marked.
        exams().selectAnswer(questionId(0), optionCode(0, 1));
        // Leaving question 0 is what sends its answer.
        exams().nextQuestion();
        QCOMPARE(exams().currentQuestionIndex(), 1);
        exams().setDoubt(questionId(1), true);
        exams().nextQuestion();
        // Position 0 is OPTION_1, which the later checks expect to be wrong.
        exams().selectAnswer(questionId(2), optionCode(2, 0));
        exams().setDoubt(questionId(2), true);
        // Jumping back leaves question 2, which sends it as well. The sends finish asynchronously,
        // hence the QTRY waits.
        exams().goToQuestion(0);
        QCOMPARE(exams().currentQuestionIndex(), 0);
        QTRY_VERIFY(!exams().answers().value(questionId(2)).examAttemptUuid.isEmpty());
        QTRY_VERIFY(!exams().answers().value(questionId(0)).examAttemptUuid.isEmpty());

        // The doubt mark alone reaches the service too, so a continued try shows it again.
        QTRY_VERIFY(!exams().answers().value(questionId(1)).examAttemptUuid.isEmpty());
        QHash<QString, ExamAttemptModel> stored = storedAttempts();
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored.value(questionId(1)).selectedOption, QString());
        QCOMPARE(stored.value(questionId(1)).attemptStatus, QString("DOUBTFUL"));
        QVERIFY(!stored.value(questionId(1)).isCorrect);
        QCOMPARE(stored.value(questionId(0)).selectedOption, QString("OPTION_2"));
        QVERIFY(stored.value(questionId(0)).isCorrect);
        QCOMPARE(stored.value(questionId(0)).attemptStatus, QString("ANSWERED"));
        QCOMPARE(stored.value(questionId(2)).selectedOption, QString("OPTION_1"));
        QVERIFY(!stored.value(questionId(2)).isCorrect);
        QCOMPARE(stored.value(questionId(2)).attemptStatus, QString("DOUBTFUL"));
        // The local answer now holds the service's record.
        QCOMPARE(exams().answers().value(questionId(0)).selectedOption, QString("OPTION_2"));

        // Changed and left again: the same attempt is updated.
        exams().selectAnswer(questionId(0), optionCode(0, 3));
        // Leaving question 0 again sends its new choice, OPTION_4, as an update to the uuid it
        // already has.
        exams().goToQuestion(4);
        QTRY_COMPARE(log.count("PUT", "/api/exam-attempt/update/" +
                                          stored.value(questionId(0)).examAttemptUuid),
                     1);
        QTRY_COMPARE(storedAttempts().value(questionId(0)).selectedOption, QString("OPTION_4"));
        // Still three creates in total: the change added an update, not another attempt.
        QCOMPARE(log.count("POST", "/api/exam-attempt/create"), 3);
        QCOMPARE(storedAttempts().size(), 3);
        QVERIFY(exams().undeliveredQuestionIds().isEmpty());
    }

    void movesOutOfRangeDoNothing() {
        ServiceRequestLog log;
        awaitTask(exams().startOrResumeExam(fixture->exam("1")));
        exams().selectAnswer(questionId(0), optionCode(0, 1));
        QSignalSpy changes(&exams(), &ExamProvider::changed);
        // Previous at index 0, index -1 and index equal to the size are all ignored. None moves,
        // emits or sends.
        exams().previousQuestion();
        exams().goToQuestion(-1);
        exams().goToQuestion(exams().questions().size());
        QCOMPARE(exams().currentQuestionIndex(), 0);
        const int last = static_cast<int>(exams().questions().size()) - 1;
        // The one real move emits the single change and sends question 0's answer.
        exams().goToQuestion(last);
        QCOMPARE(changes.count(), 1);
        // Next on the last question is ignored too.
        exams().nextQuestion();
        QCOMPARE(exams().currentQuestionIndex(), last);
        QCOMPARE(changes.count(), 1);
        // Only the jump sent something.
        QTRY_COMPARE(log.count("POST", "/api/exam-attempt/create"), 1);
        // Every request has had its reply and nothing more is queued: a late one would show.
        QVERIFY(waitClientQuiet());
        QCOMPARE(log.count("POST", "/api/exam-attempt/create"), 1);
    }

    void stripHtml_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("paragraph") << "<p>Jakarta</p>"
                                   << "Jakarta";
        // Entities, tags and runs of blanks each collapse, and the ends are trimmed.
        QTest::newRow("spaces, entities, tags") << QString("  A&nbsp;&amp; <b>B</b><br>") << "A B";
        // An ampersand starts an entity that runs to the next semicolon, so "& y;" is removed as
        // one piece.
        QTest::newRow("ampersand reaches the next semicolon") << "x & y; z"
                                                              << "x z";
        QTest::newRow("no-break space character") << QString("A\u00a0\u00a0B\n") << "A B";
        // Markup alone leaves nothing, the same as a picture-only option.
        QTest::newRow("only markup") << "<p><img src=\"a.png\"></p>"
                                     << "";
        // Answer codes pass through unchanged.
        QTest::newRow("a code") << "OPTION_2"
                                << "OPTION_2";
    }

    void stripHtml() {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(ExamProvider::_stripHtml(html), text);
    }

    void optionCodes_data() {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("withGap");
        QTest::addColumn<QString>("code");
        QTest::newRow("a code") << "OPTION_4" << false << "OPTION_4";
        QTest::newRow("a picture-only option's code") << "OPTION_3" << false << "OPTION_3";
        QTest::newRow("nothing chosen") << "" << false << "";
        QTest::newRow("an option's text is no answer") << "Jakarta" << false << "";
        QTest::newRow("not a code") << "OPTION_6" << false << "";
        QTest::newRow("the code of an empty field") << "OPTION_5" << false << "";
        QTest::newRow("field after a gap") << "OPTION_4" << true << "OPTION_4";
        QTest::newRow("the gap itself") << "OPTION_3" << true << "";
    }

    // Checks which selection strings count as answers to a question built from questionJson with
    // OPTION_2 correct.
    void optionCodes() {
        QFETCH(QString, selection);
        QFETCH(bool, withGap);
        QFETCH(QString, code);
        // questionJson fills option_1 to option_4 only, so OPTION_5 names an empty field.
        ExamQuestionModel question = ExamQuestionModel::fromJson(questionJson("40", "OPTION_2"));
        if (withGap) {
            // With option 3 cleared, listed position 2 holds OPTION_4. A code keeps its field
            // number, not its place in the list.
            question.option3.clear();
            QCOMPARE(question.listedOptions().at(2).code, QString("OPTION_4"));
        }
        QCOMPARE(ExamProvider::optionCodeFor(question, selection), code);
    }

    // Each row gives the correct option, what is selected and whether it is marked, then the one
    // request expected and its form fields. "1" and "0" are how correctness is sent.
    void theSentFormFollowsTheAnswer_data() {
        QTest::addColumn<QString>("correct");
        // -2 selects nothing, so only the doubt mark is there.
        QTest::addColumn<int>("position"); // -1: keep the answer restored from the service
        QTest::addColumn<bool>("doubtful");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("isCorrect");
        QTest::addColumn<QString>("status");
        const QString create = "POST exam-attempt/create";
        const QString update = "PUT exam-attempt/update/att-40";
        // Position 1 gives OPTION_2, the correct option, so is_correct is "1".
        QTest::newRow("paragraph text") << "OPTION_2" << 1 << false << create << "OPTION_2"
                                        << "1"
                                        << "ANSWERED";
        // Correctness is still computed for a doubtful answer. Here OPTION_2 against OPTION_1
        // gives "0".
        QTest::newRow("answered and doubtful") << "OPTION_1" << 1 << true << create << "OPTION_2"
                                               << "0"
                                               << "DOUBTFUL";
        // Position 2 is the picture-only option. It is still chosen and graded by its code.
        QTest::newRow("picture only") << "OPTION_3" << 2 << false << create << "OPTION_3"
                                      << "1"
                                      << "ANSWERED";
        QTest::newRow("picture only, doubtful") << "OPTION_1" << 2 << true << create << "OPTION_3"
                                                << "0"
                                                << "DOUBTFUL";
        QTest::newRow("only a doubt mark") << "OPTION_1" << -2 << true << create << ""
                                           << "0"
                                           << "DOUBTFUL";
        // The script restores an attempt with uuid att-40, so the send is an update, not a create.
        QTest::newRow("restored code, correct") << "OPTION_4" << -1 << false << update << "OPTION_4"
                                                << "1"
                                                << "ANSWERED";
        QTest::newRow("restored code, wrong") << "OPTION_1" << -1 << false << update << "OPTION_4"
                                              << "0"
                                              << "ANSWERED";
    }

    void theSentFormFollowsTheAnswer() {
        QFETCH(QString, correct);
        QFETCH(int, position);
        QFETCH(bool, doubtful);
        QFETCH(QString, path);
        QFETCH(QString, selected);
        QFETCH(QString, isCorrect);
        QFETCH(QString, status);
        // Only the -1 row gives the script a stored attempt to restore.
        const QJsonArray restored =
            position == -1 ? QJsonArray{attemptJson("40", "OPTION_4", "att-40")} : QJsonArray{};
        ScriptedTry scripted(fixture->auth(), correct, restored);
        // Both routes echo the expected selection under uuid att-40, so either one leaves that
        // uuid on the local answer.
        scripted.on("POST", "exam-attempt/create",
                    dataReply({attemptJson("40", selected, "att-40")}));
        scripted.on("PUT", "exam-attempt/update/att-40",
                    dataReply({attemptJson("40", selected, "att-40")}));
        scripted.start();
        ExamProvider& provider = *scripted.exams;
        if (position >= 0) {
            provider.selectAnswer("40",
                                  provider.questions().first().listedOptions().at(position).code);
        }
        provider.setDoubt("40", doubtful);
        // submitAttempt sends the question on screen, question 40, without moving away from it.
        awaitTask(provider.submitAttempt());

        const auto sent = scripted.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        const Fields fields = multipartFieldsOf(sent.first()->body);
        QStringList names;
        for (const auto& [name, value] : fields) {
            names << name;
        }
        // The fields must appear exactly in this order, not only all be present.
        QCOMPARE(names, QStringList({"user_id", "exam_id", "exam_question_id", "exam_submission_id",
                                     "selected_option", "is_correct", "attempt_status"}));
        QCOMPARE(field(fields, "user_id"), QString("1"));
        QCOMPARE(field(fields, "exam_id"), QString("7"));
        QCOMPARE(field(fields, "exam_question_id"), QString("40"));
        QCOMPARE(field(fields, "exam_submission_id"), QString("5"));
        QCOMPARE(field(fields, "selected_option"), selected);
        QCOMPARE(field(fields, "is_correct"), isCorrect);
        QCOMPARE(field(fields, "attempt_status"), status);
        // The uuid in the reply becomes the local answer's uuid.
        QCOMPARE(provider.answers().value("40").examAttemptUuid, QString("att-40"));
    }

    void aQuestionWithoutAnswerOrMarkIsNotSent() {
        // With no stored attempts, question 40 starts with neither an answer nor a mark.
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {});
        scripted.start();
        // Clearing a mark that was never set gives nothing to send.
        scripted.exams->setDoubt("40", false);
        awaitTask(scripted.exams->submitAttempt());
        // Leaving the unanswered question and sending question 41 also sends nothing.
        scripted.exams->nextQuestion();
        awaitTask(scripted.exams->submitAttempt());
        QVERIFY(scripted.requestsTo("POST exam-attempt/create").isEmpty());
    }

    // Options that read alike without their markup are still different answers.
    void optionsThatReadAlikeAreToldApart() {
        ScriptedTry scripted(fixture->auth(), "OPTION_2", {});
        QJsonObject alike = questionJson("40", "OPTION_2");
        // The first two options strip to the same text, as the check below shows. The third is
        // markup around two letters.
        alike["option_1"] = "x &gt; y";
        alike["option_2"] = "x&nbsp;&ne;&nbsp;y";
        alike["option_3"] = "<b>x</b> <i>y</i>";
        scripted.on("GET", "exam-question/findByExamId/7",
                    dataReply({alike, questionJson("41", "OPTION_1")}));
        scripted.on("POST", "exam-attempt/create",
                    dataReply({attemptJson("40", "OPTION_2", "att-40")}));
        scripted.start();
        ExamProvider& provider = *scripted.exams;
        QCOMPARE(ExamProvider::_stripHtml(alike["option_1"].toString()),
                 ExamProvider::_stripHtml(alike["option_2"].toString()));
        provider.selectAnswer("40", "OPTION_2");
        // The answer is kept by its code, not by its text, so OPTION_2 stays apart from the option
        // that reads the same.
        QCOMPARE(provider.answers().value("40").selectedOption, QString("OPTION_2"));
        provider.nextQuestion();
        QTRY_COMPARE(scripted.requestsTo("POST exam-attempt/create").size(), 1);
        const Fields sent =
            multipartFieldsOf(scripted.requestsTo("POST exam-attempt/create").first()->body);
        QCOMPARE(field(sent, "selected_option"), QString("OPTION_2"));
        // OPTION_2 is the correct option, so the sent answer is graded correct.
        QCOMPARE(field(sent, "is_correct"), QString("1"));
    }

    void aNewerChoiceOutlivesAPendingSend() {
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {});
        // The create reply comes 400 ms late, long enough to change the answer and leave again
        // before it arrives.
        scripted.on("POST", "exam-attempt/create",
                    TestHttpReply::after(std::chrono::milliseconds(400),
                                         dataReply({attemptJson("40", "OPTION_2", "att-40")})));
        scripted.on("PUT", "exam-attempt/update/att-40",
                    dataReply({attemptJson("40", "OPTION_1", "att-40")}));
        scripted.start();
        ExamProvider& provider = *scripted.exams;
        provider.selectAnswer("40", "OPTION_2");
        provider.nextQuestion(); // the creation is under way
        provider.previousQuestion();
        provider.selectAnswer("40", "OPTION_1");
        provider.nextQuestion(); // left again before the creation's reply

        // Once the create reply gives a uuid, the newer choice goes out as an update.
        QTRY_COMPARE(scripted.requestsTo("PUT exam-attempt/update/att-40").size(), 1);
        // The second leave does not start a second create while the first is still pending.
        QCOMPARE(scripted.requestsTo("POST exam-attempt/create").size(), 1);
        const Fields update =
            multipartFieldsOf(scripted.requestsTo("PUT exam-attempt/update/att-40").first()->body);
        QCOMPARE(field(update, "selected_option"), QString("OPTION_1"));
        // The local answer ends on the newer choice, with the uuid from the older create.
        QTRY_COMPARE(provider.answers().value("40").selectedOption, QString("OPTION_1"));
        QCOMPARE(provider.answers().value("40").examAttemptUuid, QString("att-40"));
    }

    void aReplyArrivingAfterANewerChoiceKeepsIt() {
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {});
        // The create reply is held for 300 ms, while the newer choice is made on the same
        // question.
        scripted.on("POST", "exam-attempt/create",
                    TestHttpReply::after(std::chrono::milliseconds(300),
                                         dataReply({attemptJson("40", "OPTION_2", "att-40")})));
        scripted.start();
        ExamProvider& provider = *scripted.exams;
        provider.selectAnswer("40", "OPTION_2");
        provider.nextQuestion();
        provider.previousQuestion();
        provider.selectAnswer("40", "OPTION_1");
        // The uuid from the late reply is taken onto the local answer.
        QTRY_COMPARE(provider.answers().value("40").examAttemptUuid, QString("att-40"));
        // The reply carries OPTION_2 but does not overwrite the newer OPTION_1.
        QCOMPARE(provider.answers().value("40").selectedOption, QString("OPTION_1"));
        // The newer choice has not reached the service yet.
        QVERIFY(provider.undeliveredQuestionIds().contains("40"));
    }

    void aFailedSendKeepsTheLocalAnswer() {
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {});
        // Every create is answered with a 500 error.
        scripted.on("POST", "exam-attempt/create", failure(500));
        scripted.start();
        scripted.exams->selectAnswer("40", "OPTION_4");
        awaitTask(scripted.exams->submitAttempt());
        // One plain send makes one request. The repeated delivery rounds belong to the finish.
        QCOMPARE(scripted.requestsTo("POST exam-attempt/create").size(), 1);
        QCOMPARE(scripted.exams->answers().value("40").selectedOption, QString("OPTION_4"));
        QCOMPARE(scripted.exams->undeliveredQuestionIds(), QSet<QString>{"40"});
        // The answer stays local, is listed as undelivered and has no uuid.
        QVERIFY(scripted.exams->answers().value("40").examAttemptUuid.isEmpty());
        // A failed answer send does not set the lists' error text.
        QVERIFY(!scripted.exams->errorMessage().has_value());
    }

    void finishingSubmitsAndGradesTheTry() {
        ServiceRequestLog log;
        // Starts the demo exam "2" on the development service and keeps its submission id to find
        // its graded result later.
        awaitTask(exams().startOrResumeExam(fixture->exam("2")));
        const QString submissionId = exams().activeSession()->examSubmissionId;
        // Every correct option, each sent by moving on; the last one by its own send.
        const int count = static_cast<int>(exams().questions().size());
        for (int i = 0; i < count; ++i) {
            const ExamQuestionModel& question = exams().questions().at(i);
            for (const ExamQuestionOption& option : question.listedOptions()) {
                if (option.code == question.correctOption) {
                    // Selects the option whose code matches the question's correct option, so
                    // every answer is right.
                    exams().selectAnswer(question.examQuestionId, option.code);
                }
            }
            if (i < count - 1) {
                exams().nextQuestion();
            }
        }
        awaitTask(exams().submitAttempt());
        // Waits until the service holds one attempt per question.
        QTRY_COMPARE(storedAttempts().size(), count);

        exams().finishExam();
        // Sent while the first finish is still running. The check below expects only one submit
        // request.
        exams().finishExam(); // a second finish while the first runs is not started
        // The finish has begun right after the call, before any reply.
        QVERIFY(exams().isFinalizing());
        QTRY_VERIFY(exams().isFinished());
        QTRY_VERIFY(!exams().isLoading());
        QVERIFY(!exams().isFinalizing());
        QVERIFY(!exams().tryErrorMessage().has_value());
        QCOMPARE(exams().tryPhase(), ExamProvider::TryPhase::Finished);
        // Searches the current submissions on each call, so later calls see later reloads.
        const auto graded = [&]() -> std::optional<ExamSubmissionModel> {
            for (const ExamSubmissionModel& s : exams().submissions()) {
                if (s.examSubmissionId == submissionId) {
                    return s;
                }
            }
            return std::nullopt;
        };
        QVERIFY(graded().has_value());
        QCOMPARE(log.count("POST",
                           "/api/exam-submission/submitSubmission/" + graded()->examSubmissionUuid),
                 1);
        QTRY_VERIFY(graded() && graded()->isPassed());
        // One point per correct answer gives a score equal to the number of questions.
        QCOMPARE(graded()->submissionScore, qint64(count));
        // The reload that ran beside the finish may have seen the session still open.
        awaitTask(exams().fetchAllExams());
        QVERIFY(exams().inProgressExams().isEmpty());
    }

    // Finalizing before any try has started.
    void finishingWithoutATryFails() {
        QSignalSpy changes(&exams(), &ExamProvider::changed);
        awaitTask(exams().finalizeAndSubmitExam());
        QCOMPARE(exams().tryErrorMessage(),
                 std::optional<QString>(
                     "Gagal menyelesaikan ujian: Tidak ada sesi aktif untuk difinalisasi."));
        QVERIFY(!exams().isFinished());
        QVERIFY(!exams().isLoading());
        // At least two changes are emitted even though the finish fails.
        QVERIFY(changes.count() >= 2);
    }

    void aFailedFinishLeavesTheTryOpen() {
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {});
        // Closing the session succeeds, and only the submit fails.
        scripted.on("PUT", "exam-session/update/ses-3", dataReply({runningSessionJson("5")}));
        scripted.on("POST", "exam-submission/submitSubmission/sub-5", failure(500));
        scripted.start();
        awaitTask(scripted.exams->finalizeAndSubmitExam());
        QVERIFY(!scripted.exams->isFinished());
        QVERIFY(!scripted.exams->isLoading());
        QCOMPARE(
            scripted.exams->tryErrorMessage(),
            std::optional<QString>("Gagal menyelesaikan ujian: Layanan sedang bermasalah. Coba "
                                   "lagi beberapa saat lagi."));
        // The try goes back to answering, so the finish can be tried again.
        QCOMPARE(scripted.exams->tryPhase(), ExamProvider::TryPhase::Answering);
        // The lists' error text stays for the lists.
        QVERIFY(!scripted.exams->errorMessage().has_value());
        // The loaded questions are kept.
        QCOMPARE(scripted.exams->questions().size(), 2);
    }

    // The finish waits for every answer still on its way, the one on screen included, before
    // the try is closed and submitted.
    void theFinishWaitsForTheAnswersOnTheirWay() {
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {});
        // Question 40's create reply is held for 300 ms, so it is still pending when the finish
        // starts.
        scripted.on("POST", "exam-attempt/create",
                    TestHttpReply::after(std::chrono::milliseconds(300),
                                         dataReply({attemptJson("40", "OPTION_1", "att-40")})));
        scripted.on("PUT", "exam-session/update/ses-3", dataReply({runningSessionJson("5")}));
        scripted.on("POST", "exam-submission/submitSubmission/sub-5",
                    dataReply({submissionJson("5", "7")}));
        scripted.start();
        ExamProvider& provider = *scripted.exams;
        provider.selectAnswer("40", "OPTION_1");
        provider.nextQuestion();                 // under way
        provider.selectAnswer("41", "OPTION_2"); // on screen, not sent yet
        provider.finishExam();
        // The phase changes to Finishing immediately, before any reply.
        QCOMPARE(provider.tryPhase(), ExamProvider::TryPhase::Finishing);
        QVERIFY(!provider.isFinished());
        // The finish may rightly wait for the answers up to its delivery limit, and then closes
        // the try over four more requests: waited for to its end, however long a loaded
        // machine takes, before its outcome is read.
        QTRY_VERIFY_WITH_TIMEOUT(provider.tryPhase() != ExamProvider::TryPhase::Finishing,
                                 ExamProvider::kDeliveryTimeLimitMs + 20000);
        // Finishing ended in Finished, not back in Answering.
        QCOMPARE(provider.tryPhase(), ExamProvider::TryPhase::Finished);
        QVERIFY(provider.isFinished());

        const QList<const RecordedRequest*> creates =
            scripted.requestsTo("POST exam-attempt/create");
        // Two connections: the answers may reach the service in either order.
        QStringList answered;
        for (const RecordedRequest* create : creates) {
            // The order is not fixed, so the question ids are sorted before comparing.
            answered << field(multipartFieldsOf(create->body), "exam_question_id");
        }
        answered.sort();
        QCOMPARE(answered, QStringList({"40", "41"}));
        QStringList order;
        for (const RecordedRequest& request : scripted.server.requests()) {
            order << QString::fromLatin1(request.method) + ' ' + request.path.mid(5);
        }
        // Both answers were stored before the try was closed.
        QVERIFY(order.lastIndexOf("POST exam-attempt/create") <
                order.indexOf("PUT exam-session/update/ses-3"));
        QVERIFY(order.indexOf("PUT exam-session/update/ses-3") <
                order.indexOf("POST exam-submission/submitSubmission/sub-5"));
        QVERIFY(provider.undeliveredQuestionIds().isEmpty());
    }

    // Compares a refused answer with one whose reply comes too late. Both stop the finish, with
    // different numbers of sends.
    void anAnswerThatCannotBeSentStopsTheFinish_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("sends");
        // A refused send is sent once more; a reply that does not come in time is waited for
        // no longer than the limit.
        QTest::newRow("refused") << false << ExamAnswerOutbox::kDeliveryRounds;
        QTest::newRow("no reply in time") << true << 1;
    }

    void anAnswerThatCannotBeSentStopsTheFinish() {
        QFETCH(bool, held);
        QFETCH(int, sends);
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {});
        // Held: the refusal comes long after the finish has stopped waiting.
        scripted.on("POST", "exam-attempt/create",
                    held ? TestHttpReply::after(std::chrono::milliseconds(3000), failure(503))
                         : failure(503));
        scripted.start();
        ExamProvider& provider = *scripted.exams;
        // Only the held row shortens the delivery limit. The refused row uses the normal limit.
        provider.setDeliveryTimeLimitMs(held ? 300 : ExamProvider::kDeliveryTimeLimitMs);
        QSignalSpy failures(&provider, &ExamProvider::finishFailed);
        provider.selectAnswer("40", "OPTION_1");
        provider.finishExam();
        QTRY_COMPARE(failures.count(), 1);
        const QString text = "Gagal menyelesaikan ujian: Jawaban Anda belum terkirim. Periksa "
                             "koneksi internet Anda lalu coba lagi.";
        QCOMPARE(failures.first().first().toString(), text);
        QCOMPARE(provider.tryErrorMessage(), std::optional(text));
        QCOMPARE(provider.tryPhase(), ExamProvider::TryPhase::Answering);
        QVERIFY(!provider.isFinished());
        QVERIFY(!provider.isLoading());
        // Refused: one send per delivery round. Held: only the single send that is still waiting.
        QCOMPARE(scripted.requestsTo("POST exam-attempt/create").size(), sends);
        // Nothing was submitted; the answer stays on this machine.
        QVERIFY(scripted.requestsTo("PUT exam-session/update/ses-3").isEmpty());
        QVERIFY(scripted.requestsTo("POST exam-submission/submitSubmission/sub-5").isEmpty());
        QCOMPARE(provider.answers().value("40").selectedOption, QString("OPTION_1"));
        QVERIFY(provider.undeliveredQuestionIds().contains("40"));
        // Waits up to 10 s for the held request to end before the scripted try is destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(!provider.isSending(), 10000);
    }

    void aFailedSendIsSentOnceMoreAndTheFinishGoesOn() {
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {});
        // Shared through a pointer so the handler copy kept by the server and this test count the
        // same calls.
        auto calls = std::make_shared<int>(0);
        scripted.server.on("POST", "/api/exam-attempt/create", [calls](const RecordedRequest&) {
            // The first create is refused and the second succeeds: one repeat is enough for the
            // finish to go on.
            return ++*calls == 1 ? failure(503)
                                 : dataReply({attemptJson("40", "OPTION_1", "att-40")});
        });
        scripted.on("PUT", "exam-session/update/ses-3", dataReply({runningSessionJson("5")}));
        scripted.on("POST", "exam-submission/submitSubmission/sub-5",
                    dataReply({submissionJson("5", "7")}));
        scripted.start();
        ExamProvider& provider = *scripted.exams;
        provider.selectAnswer("40", "OPTION_1");
        awaitTask(provider.finalizeAndSubmitExam());
        QVERIFY(provider.isFinished());
        // Exactly two sends: the refusal and the repeat.
        QCOMPARE(*calls, 2);
        QCOMPARE(scripted.requestsTo("POST exam-submission/submitSubmission/sub-5").size(), 1);
    }

    // The clock of the exam decides: after the session's end nothing more is chosen. An answer
    // chosen before the end still goes out within the service's grace after it; once that is
    // over the try is submitted with what the service holds, and the answers it never got are
    // named rather than counted silently.
    void theEndDeliversWhatWasChosenBefore_data() {
        QTest::addColumn<int>("secondsAfterEnd");
        QTest::addColumn<int>("creates");
        QTest::addColumn<QList<int>>("unreceived");
        QTest::newRow("within the grace") << 1 << 1 << QList<int>{};
        // At exactly the grace's end the answer is still sent.
        QTest::newRow("at the grace's end")
            << ExamTry::kLateAnswerGraceSeconds << 1 << QList<int>{};
        // One second after the grace nothing is sent, and question 1 is named.
        QTest::newRow("after the grace")
            << ExamTry::kLateAnswerGraceSeconds + 1 << 0 << QList<int>{1};
    }
    void theEndDeliversWhatWasChosenBefore() {
        QFETCH(int, secondsAfterEnd);
        QFETCH(int, creates);
        QFETCH(QList<int>, unreceived);
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {});
        scripted.on("POST", "exam-attempt/create", dataReply({attemptJson("40", "OPTION_1", "a")}));
        scripted.on("PUT", "exam-session/update/ses-3", dataReply({runningSessionJson("5")}));
        scripted.on("POST", "exam-submission/submitSubmission/sub-5",
                    dataReply({submissionJson("5", "7")}));
        // The manual clock is set before start(), so the session's times are read from it.
        ManualExamClock clock;
        scripted.exams->setClock(&clock);
        scripted.start();
        ExamProvider& provider = *scripted.exams;
        const int left = provider.remainingSeconds();
        QVERIFY(left > 1700 && left <= 1800);
        clock.advance(5);
        // Advancing the clock by 5 s lowers the remaining time by exactly 5.
        QCOMPARE(provider.remainingSeconds(), left - 5);
        provider.selectAnswer("40", "OPTION_1");

        clock.jumpTo(provider.activeSession()->sessionFinishedAt.addSecs(secondsAfterEnd));
        QCOMPARE(provider.remainingSeconds(), 0);
        QVERIFY(provider.isPastSessionEnd());
        // This answer is chosen after the end, so it is dropped.
        provider.selectAnswer("41", "OPTION_2");
        QVERIFY(!provider.answers().contains("41"));
        awaitTask(provider.finalizeAndSubmitExam());
        QCOMPARE(scripted.requestsTo("POST exam-attempt/create").size(), creates);
        QVERIFY(provider.isFinished());
        QCOMPARE(provider.unreceivedQuestionNumbers(), unreceived);
        QCOMPARE(scripted.requestsTo("POST exam-submission/submitSubmission/sub-5").size(), 1);
        // Closed at the clock's time.
        const Fields closing =
            multipartFieldsOf(scripted.requestsTo("PUT exam-session/update/ses-3").first()->body);
        // The session is closed at the clock's current time, not at its scheduled end.
        QCOMPARE(field(closing, "session_finished_at"), clock.now().toString(Qt::ISODateWithMs));
    }

    // Within the grace an answer the service did not take stops the finish, which says so and
    // can be retried; after the grace the retry submits and names the answer that is missing.
    void anAnswerRefusedAtTheEndIsNamedNotCounted() {
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {});
        scripted.on("POST", "exam-attempt/create", failure(503));
        scripted.on("PUT", "exam-session/update/ses-3", dataReply({runningSessionJson("5")}));
        scripted.on("POST", "exam-submission/submitSubmission/sub-5",
                    dataReply({submissionJson("5", "7")}));
        ManualExamClock clock;
        scripted.exams->setClock(&clock);
        scripted.start();
        ExamProvider& provider = *scripted.exams;
        provider.goToQuestion(1);
        provider.selectAnswer("41", "OPTION_2");
        // One second past the end, within the grace, every create is refused.
        clock.jumpTo(provider.activeSession()->sessionFinishedAt.addSecs(1));
        QSignalSpy failed(&provider, &ExamProvider::finishFailed);
        awaitTask(provider.finalizeAndSubmitExam());
        QCOMPARE(failed.count(), 1);
        // The message is the finish-failure prefix followed by the text about unsent answers.
        QCOMPARE(failed.first().at(0).toString(),
                 ExamProvider::kFinishFailedText + ExamProvider::kAnswersNotSentText);
        QVERIFY(!provider.isFinished());
        QVERIFY(scripted.requestsTo("POST exam-submission/submitSubmission/sub-5").isEmpty());
        QCOMPARE(scripted.requestsTo("POST exam-attempt/create").size(),
                 ExamAnswerOutbox::kDeliveryRounds);

        // The clock is now past the grace, so the retry submits without sending question 41 again.
        clock.advance(ExamTry::kLateAnswerGraceSeconds);
        awaitTask(provider.finalizeAndSubmitExam());
        QVERIFY(provider.isFinished());
        // Question 41 is the second question, so it is named as number 2.
        QCOMPARE(provider.unreceivedQuestionNumbers(), QList<int>{2});
        QCOMPARE(scripted.requestsTo("POST exam-submission/submitSubmission/sub-5").size(), 1);
        // The create count is unchanged: after the grace the finish does not send again.
        QCOMPARE(scripted.requestsTo("POST exam-attempt/create").size(),
                 ExamAnswerOutbox::kDeliveryRounds);
    }

    void aReviewKeepsOnlyItsOwnAttempts() {
        // The demo history holds five attempts for each of the two tries.
        const ExamSubmissionModel passed = [&] {
            for (const ExamSubmissionModel& s : exams().submissions()) {
                if (s.isPassed()) {
                    return s;
                }
            }
            qFatal("no passed try in the demo history");
        }();
        QSignalSpy changes(&exams(), &ExamProvider::changed);
        awaitTask(exams().loadHistoryData(passed));
        QVERIFY(!exams().isHistoryLoading());
        QCOMPARE(exams().historySubmission(), std::optional(passed));
        QCOMPARE(exams().historyQuestions().size(), 5);
        // The review lists that try's questions, starting with question 6.
        QCOMPARE(exams().historyQuestions().first().examQuestionId, QString("6"));
        QCOMPARE(exams().historyAttempts().size(), 5);
        // Every attempt kept belongs to the reviewed submission.
        for (const ExamAttemptModel& attempt : exams().historyAttempts()) {
            QCOMPARE(attempt.examSubmissionId, passed.examSubmissionId);
        }
        QVERIFY(!exams().historyErrorMessage().has_value());
        // Exactly two changes for one review load.
        QCOMPARE(changes.count(), 2);
    }

    void aFailedReview_data() {
        QTest::addColumn<bool>("sameSubmission");
        QTest::addColumn<int>("questionsLeft");
        // A reload of the same try keeps what it showed; another try never shows the first
        // one's questions under its own score.
        QTest::newRow("the same submission again") << true << 2;
        QTest::newRow("another submission") << false << 0;
    }

    void aFailedReview() {
        QFETCH(bool, sameSubmission);
        QFETCH(int, questionsLeft);
        // The first review load uses the constructor's routes: two questions and one stored
        // attempt.
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {attemptJson("40", "OPTION_1", "a")});
        ExamProvider& provider = *scripted.exams;
        const ExamSubmissionModel submission =
            ExamSubmissionModel::fromJson(submissionJson("5", "7"));
        awaitTask(provider.loadHistoryData(submission));
        QCOMPARE(provider.historyQuestions().size(), 2);
        QCOMPARE(provider.historyAttempts().size(), 1);

        // From here on, the question routes of both exams fail with 503.
        scripted.on("GET", "exam-question/findByExamId/7", failure(503));
        scripted.on("GET", "exam-question/findByExamId/8", failure(503));
        const ExamSubmissionModel next =
            sameSubmission ? submission : ExamSubmissionModel::fromJson(submissionJson("6", "8"));
        awaitTask(provider.loadHistoryData(next));
        QVERIFY(!provider.isHistoryLoading());
        // The requested submission becomes the shown one even though its load failed.
        QCOMPARE(provider.historySubmission(), std::optional(next));
        QCOMPARE(provider.historyErrorMessage(),
                 std::optional<QString>("Gagal memuat riwayat ujian: Layanan sedang bermasalah. "
                                        "Coba lagi beberapa saat lagi."));
        QCOMPARE(provider.historyQuestions().size(), questionsLeft);
        // An attempt is kept only where the questions are kept.
        QCOMPARE(provider.historyAttempts().size(), questionsLeft == 0 ? 0 : 1);
        // A failed review does not set the lists' error text.
        QVERIFY(!provider.errorMessage().has_value());
    }

    void theNewestReviewLoadWins() {
        ScriptedTry scripted(fixture->auth(), "OPTION_1", {});
        // Exam 7's questions come 400 ms late, while exam 8's come at once.
        scripted.on("GET", "exam-question/findByExamId/7",
                    TestHttpReply::after(std::chrono::milliseconds(400),
                                         dataReply({questionJson("40", "OPTION_1")})));
        scripted.on("GET", "exam-question/findByExamId/8",
                    dataReply({questionJson("80", "OPTION_1"), questionJson("81", "OPTION_1")}));
        ExamProvider& provider = *scripted.exams;
        const ExamSubmissionModel older = ExamSubmissionModel::fromJson(submissionJson("5", "7"));
        const ExamSubmissionModel newer = ExamSubmissionModel::fromJson(submissionJson("6", "8"));
        // The lambda's arguments are taken by value, so the coroutine keeps its own copy of the
        // submission while it waits. The probe runs the older load alongside the newer one.
        TaskProbe<bool> slow([](ExamProvider& p, ExamSubmissionModel s) -> QCoro::Task<bool> {
            co_await p.loadHistoryData(s);
            co_return true;
        }(provider, older));
        awaitTask(provider.loadHistoryData(newer));
        QVERIFY(slow.waitDone());
        // After both loads end, the newer submission and its two questions remain, even though the
        // older load finished last.
        QCOMPARE(provider.historySubmission(), std::optional(newer));
        QCOMPARE(provider.historyQuestions().size(), 2);
        QVERIFY(!provider.isHistoryLoading());
    }
};

QTEST_MAIN(ExamAnsweringTest)
#include "tst_exam_answering.moc"
