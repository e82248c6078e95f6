/*
 * A Qt Test suite that checks how the exam, question, session, submission and attempt models read
 * service JSON, write it back, and build request form fields. Fixture builders give one complete,
 * readable record of each kind. `with` changes or removes a single key, and `readFields` runs that
 * kind's `fromJson` and returns the fields under test by their JSON keys. The table-driven
 * `readingRules` test pairs each change with either the value that should be read or the `fails`
 * marker, which means `RecordReadError` must be thrown. The other slots check time forms, key
 * order in written JSON, a round trip, form field order and status names.
 */
#include "data/models/exam_attempt_model.h"
#include "data/models/exam_attempt_request_model.h"
#include "data/models/exam_model.h"
#include "data/models/exam_question_model.h"
#include "data/models/exam_session_model.h"
#include "data/models/exam_session_request_model.h"
#include "data/models/exam_submission_model.h"
#include "data/models/exam_submission_request_model.h"
#include "data/models/iso_date_time.h"
#include "data/models/record_read_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace velora;

namespace {

// On a parse error or a non-object top level, `QJsonDocument::fromJson` gives a null document and
// `object()` an empty object. Every row would then start from missing keys, so each fixture string
// must stay a valid JSON object.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Baseline exam as the service sends it: ids and `question_total` as text, duration as a number,
// `deleted_at` null. A row changes only one key, so every other key here must read without error
// for the row's outcome to depend on that key alone.
QJsonObject serviceExam() {
    return parse(R"({"exam_id":"7","major_id":"1","created_by_id":"3","exam_uuid":"e-uuid",
        "exam_name":"Try Out Basis Data","slug":"try-out-basis-data","exam_type":"Paket A",
        "exam_duration":90,"exam_thumbnail":"basis-data.png","is_active":true,
        "question_total":"5","created_at":"2025-01-01T00:00:00.000Z",
        "updated_at":"2025-01-02T00:00:00.000Z","deleted_at":null})");
}

// Options 4 and 5 are empty text while option 3 is markup with no content.
// `optionsLeaveOutEmptyFields` depends on that difference.
QJsonObject serviceQuestion() {
    return parse(R"({"exam_question_id":"40","major_id":"1","exam_question_uuid":"q-uuid",
        "question_text":"<p>Ibu kota?</p>","question_discussion":"<p>Jakarta.</p>",
        "option_1":"<p>Bandung</p>","option_2":"<p>Jakarta</p>","option_3":"<p></p>",
        "option_4":"","option_5":"","correct_option":"OPTION_2","media_url":null,
        "created_at":"2025-01-01T00:00:00.000Z","updated_at":"2025-01-01T00:00:00.000Z",
        "question_categories":[{"category_name":"Umum","category_index":1}]})");
}

QJsonObject serviceSession() {
    return parse(R"({"exam_session_id":"3","exam_submission_id":"77","exam_session_uuid":"s-uuid",
        "is_running":true,"session_started_at":"2025-01-31T20:15:00.000Z",
        "session_finished_at":"2025-01-31T21:45:00.000Z","created_at":"2025-01-31T20:15:00.000Z",
        "updated_at":"2025-01-31T20:15:00.000Z","deleted_at":null})");
}

// The score is a JSON number and there is no `deleted_at` key, yet the written submission in
// `toJsonKeyOrder` still carries `"deleted_at":null`.
QJsonObject serviceSubmission() {
    return parse(R"({"exam_submission_id":"77","user_id":"9","exam_id":"7",
        "exam_submission_uuid":"sub-uuid","submission_score":4,"submission_grade":"PASS",
        "created_at":"2025-01-31T20:15:00.000Z","updated_at":"2025-01-31T21:00:00.000Z"})");
}

// `is_correct` is a JSON true here, but `toJsonKeyOrder` expects it written back as the text "1".
QJsonObject serviceAttempt() {
    return parse(R"({"exam_attempt_id":"5","user_id":"9","exam_id":"7","exam_question_id":"40",
        "exam_submission_id":"77","exam_attempt_uuid":"a-uuid","is_correct":true,
        "selected_option":"OPTION_2","attempt_status":"ANSWERED",
        "created_at":"2025-01-31T20:20:00.000Z","updated_at":"2025-01-31T20:20:00.000Z"})");
}

// The object is taken by value, so the fixture it came from is unchanged. An Undefined value means
// "remove the key", which is how the `missing` rows test an absent key rather than a present one.
QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value) {
    if (value.isUndefined()) {
        object.remove(key);
    } else {
        object.insert(key, value);
    }
    return object;
}

// An empty optional becomes an invalid QVariant, so a row can expect `QVariant()` for "no value"
// and compare it directly.
QVariant optionalVariant(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

QVariant optionalVariant(const std::optional<QDateTime>& time) {
    return time ? QVariant(*time) : QVariant();
}

// Each record's fields by their JSON key, as read from `json`.
QVariantMap readFields(const QString& record, const QJsonObject& json) {
    // The `fromJson` call sits inside this function, so a `RecordReadError` leaves it before any
    // map is built. `QVERIFY_THROWS_EXCEPTION` in `readingRules` relies on that.
    if (record == "exam") {
        const ExamModel e = ExamModel::fromJson(json);
        return {{"exam_id", e.examId},
                {"major_id", e.majorId},
                {"created_by_id", e.createdById},
                {"exam_uuid", e.examUuid},
                {"exam_duration", e.examDuration},
                {"exam_thumbnail", optionalVariant(e.examThumbnail)},
                {"is_active", e.isActive},
                {"question_total", e.questionTotal},
                {"created_at", e.createdAt},
                {"deleted_at", optionalVariant(e.deletedAt)}};
    }
    if (record == "question") {
        const ExamQuestionModel q = ExamQuestionModel::fromJson(json);
        // `question_categories` is reported as a count, so rows expect 0 or 1 rather than list
        // contents.
        return {{"exam_question_id", q.examQuestionId},
                {"option_4", q.option4},
                {"correct_option", q.correctOption},
                {"media_url", optionalVariant(q.mediaUrl)},
                {"question_categories", q.questionCategories.size()}};
    }
    if (record == "session") {
        const ExamSessionModel s = ExamSessionModel::fromJson(json);
        return {{"exam_session_id", s.examSessionId},
                {"exam_submission_id", s.examSubmissionId},
                {"is_running", s.isRunning},
                {"session_finished_at", s.sessionFinishedAt}};
    }
    if (record == "submission") {
        const ExamSubmissionModel s = ExamSubmissionModel::fromJson(json);
        return {{"exam_submission_id", s.examSubmissionId},
                {"submission_score", s.submissionScore},
                {"submission_grade", s.submissionGrade},
                {"exam_submission_uuid", s.examSubmissionUuid}};
    }
    // Any record name not matched above, "attempt" included, is read as an attempt.
    const ExamAttemptModel a = ExamAttemptModel::fromJson(json);
    return {{"exam_attempt_id", a.examAttemptId},
            {"exam_question_id", a.examQuestionId},
            {"exam_submission_id", a.examSubmissionId},
            {"exam_attempt_uuid", a.examAttemptUuid},
            {"is_correct", a.isCorrect},
            {"selected_option", a.selectedOption}};
}

QJsonObject serviceRecord(const QString& record) {
    if (record == "exam") {
        return serviceExam();
    }
    if (record == "question") {
        return serviceQuestion();
    }
    if (record == "session") {
        return serviceSession();
    }
    if (record == "submission") {
        return serviceSubmission();
    }
    // Mirrors the fallthrough in `readFields`, so a record name always picks the same fixture and
    // the same model.
    return serviceAttempt();
}

// Passed to `with` to delete the key. `null` below instead keeps the key with a JSON null.
const QJsonValue missing = QJsonValue(QJsonValue::Undefined);
const QJsonValue null = QJsonValue(QJsonValue::Null);
// A marker, not a read value: `readingRules` treats any row whose expected value equals it as
// "must throw". No row can expect this literal text as a field's value.
const QVariant fails = QVariant(QStringLiteral("<fails>"));

// Builds a UTC time on the single fixed day the time rows use. For example, `utc(20, 0, 0, 123)`
// is 20:00:00.123 UTC.
QDateTime utc(int h, int m, int s = 0, int ms = 0) {
    return QDateTime(QDate(2025, 3, 5), QTime(h, m, s, ms), Qt::UTC);
}

} // namespace

// QTest runs each private slot as a test and feeds each `_data` slot's rows to the slot of the
// same name.
class ExamRecordsTest : public QObject {
    Q_OBJECT
private slots:
    // Rows are grouped by the rule a field follows. The expected value is written in the C++ type
    // the model field has (QString, qint64, bool, a category count) or as `QVariant()` for none,
    // so the QVariant comparison matches.
    void readingRules_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QVariant>("expected");
        // Wraps `QTest::newRow` so each case fits on one line; the record and key names become
        // QString columns.
        const auto row = [](const char* name, const char* record, const char* key,
                            const QJsonValue& value, const QVariant& expected) {
            QTest::newRow(name) << QString(record) << QString(key) << value << expected;
        };
        // text form
        row("exam id number", "exam", "exam_id", 7, QString("7"));
        // Missing and null ids both read as the four-letter text "null", not as empty text and not
        // as a failure.
        row("exam id missing", "exam", "exam_id", missing, QString("null"));
        row("exam id null", "exam", "exam_id", null, QString("null"));
        row("exam major text", "exam", "major_id", "1", QString("1"));
        // required text / whole number / flag
        row("exam uuid missing", "exam", "exam_uuid", missing, fails);
        row("exam uuid number", "exam", "exam_uuid", 5, fails);
        // The duration must be a JSON number with no fraction. Text "90" and 1.5 both throw, while
        // 45 reads as qint64 45.
        row("exam duration text", "exam", "exam_duration", "90", fails);
        row("exam duration fraction", "exam", "exam_duration", 1.5, fails);
        row("exam duration number", "exam", "exam_duration", 45, qint64(45));
        // `is_active` must be a real JSON boolean; the number 1 is not taken as true.
        row("exam active missing", "exam", "is_active", missing, fails);
        row("exam active number", "exam", "is_active", 1, fails);
        // The baseline sends "5" as text, and a JSON number here throws.
        row("question total number", "exam", "question_total", 5, fails);
        // text or none
        row("thumbnail null", "exam", "exam_thumbnail", null, QVariant());
        row("thumbnail number", "exam", "exam_thumbnail", 3, fails);
        // time and optional time
        row("created missing", "exam", "created_at", missing, fails);
        row("created unparsable", "exam", "created_at", "kemarin", fails);
        row("created number", "exam", "created_at", 1700000000, fails);
        // Unlike `created_at`, optional `deleted_at` turns unparsable text into "no value" instead
        // of throwing. A wrong JSON type still throws.
        row("deleted unparsable", "exam", "deleted_at", "kemarin", QVariant());
        row("deleted number", "exam", "deleted_at", 3, fails);
        row("deleted utc", "exam", "deleted_at", "2025-03-05T20:00:00.000Z", QVariant(utc(20, 0)));
        // text or empty, required list
        row("question id number", "question", "exam_question_id", 40, fails);
        row("question id missing", "question", "exam_question_id", missing, QString(""));
        row("option missing", "question", "option_4", missing, QString(""));
        row("media url null", "question", "media_url", null, QVariant());
        row("media url text", "question", "media_url", "http://127.0.0.1/v.mp4",
            QString("http://127.0.0.1/v.mp4"));
        // The categories must be a JSON array of objects; null, an object, or an array holding a
        // number all throw.
        row("categories missing", "question", "question_categories", missing, fails);
        row("categories null", "question", "question_categories", null, fails);
        row("categories object", "question", "question_categories", QJsonObject{}, fails);
        row("category not object", "question", "question_categories", QJsonArray{1}, fails);
        // Keys inside a category entry may be absent, but `category_index` must be a number when
        // present.
        row("category index text", "question", "question_categories",
            QJsonArray{QJsonObject{{"category_index", "1"}}}, fails);
        row("category empty", "question", "question_categories", QJsonArray{QJsonObject{}}, 1);
        row("categories empty", "question", "question_categories", QJsonArray{}, 0);
        // decimal text
        row("session id number", "session", "exam_session_id", 3, fails);
        row("session id text", "session", "exam_session_id", "3", qint64(3));
        row("session id not decimal", "session", "exam_session_id", "x3", fails);
        row("session id missing", "session", "exam_session_id", missing, fails);
        row("session submission number", "session", "exam_submission_id", 77, fails);
        // Both the running flag and the finish time are required on a session.
        row("session running missing", "session", "is_running", missing, fails);
        row("session end missing", "session", "session_finished_at", missing, fails);
        // whole number or 0, text or empty
        row("grade missing", "submission", "submission_grade", missing, QString(""));
        row("grade number", "submission", "submission_grade", 1, fails);
        row("score missing", "submission", "submission_score", missing, qint64(0));
        row("score text", "submission", "submission_score", "4", fails);
        // Unlike the session id, the submission id accepts a JSON number and keeps it as text.
        row("submission id number", "submission", "exam_submission_id", 77, QString("77"));
        row("submission uuid missing", "submission", "exam_submission_uuid", missing, fails);
        // number in text or 0
        row("attempt question text", "attempt", "exam_question_id", "12", qint64(12));
        row("attempt question not number", "attempt", "exam_question_id", "x", qint64(0));
        row("attempt question number", "attempt", "exam_question_id", 12, fails);
        row("attempt question missing", "attempt", "exam_question_id", missing, qint64(0));
        row("attempt id empty", "attempt", "exam_attempt_id", "", qint64(0));
        // number in text form or 0
        row("attempt submission text", "attempt", "exam_submission_id", "5", QString("5"));
        row("attempt submission number", "attempt", "exam_submission_id", 5, QString("5"));
        row("attempt submission boolean", "attempt", "exam_submission_id", true, QString("0"));
        row("attempt submission missing", "attempt", "exam_submission_id", missing, QString("0"));
        // flag or false
        row("attempt correct missing", "attempt", "is_correct", missing, false);
        row("attempt correct text", "attempt", "is_correct", "1", fails);
        row("attempt uuid missing", "attempt", "exam_attempt_uuid", missing, QString(""));
        row("attempt option number", "attempt", "selected_option", 2, fails);
    }

    // Each row starts from a valid fixture and changes exactly one key. It then either expects a
    // throw or reads the record and compares that one field.
    void readingRules() {
        QFETCH(QString, record);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QVariant, expected);
        const QJsonObject json = with(serviceRecord(record), key, value);
        // The early return keeps a "fails" row from also running the read path below.
        if (expected == fails) {
            QVERIFY_THROWS_EXCEPTION(RecordReadError, readFields(record, json));
            return;
        }
        const QVariantMap fields = readFields(record, json);
        // Passing the key as the message names a key that `readFields` does not return, instead of
        // showing a bare mismatch against an invalid QVariant.
        QVERIFY2(fields.contains(key), qPrintable(key));
        QCOMPARE(fields.value(key), expected);
    }

    // One real boolean and two wrongly typed values for `is_correct`.
    void unansweredIsNeverCorrect_data() {
        QTest::addColumn<QJsonValue>("isCorrect");
        QTest::newRow("true") << QJsonValue(true);
        QTest::newRow("text") << QJsonValue("yes");
        QTest::newRow("number") << QJsonValue(1);
    }

    void unansweredIsNeverCorrect() {
        QFETCH(QJsonValue, isCorrect);
        QJsonObject json = serviceAttempt();
        json.insert("is_correct", isCorrect);
        json.insert("attempt_status", "UNANSWERED");
        // With an UNANSWERED status, the attempt must read as not correct whatever `is_correct`
        // holds. Even "yes" and 1 must not throw here.
        QVERIFY(!ExamAttemptModel::fromJson(json).isCorrect);
        // The same object is reused with only the status changed. Under DOUBTFUL the flag is read
        // as usual, so a boolean is kept and the other types throw.
        json.insert("attempt_status", "DOUBTFUL");
        if (isCorrect.isBool()) {
            QVERIFY(ExamAttemptModel::fromJson(json).isCorrect);
        } else {
            QVERIFY_THROWS_EXCEPTION(RecordReadError, ExamAttemptModel::fromJson(json));
        }
    }

    // Each row gives the text as read, the instant it names, the time spec the value must be held
    // in, and the text it must be written back as. The written form always has three fraction
    // digits and a trailing Z.
    void timeForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<Qt::TimeSpec>("held");
        QTest::addColumn<QString>("written");
        QTest::newRow("utc") << "2025-03-05T20:00:00.000Z" << utc(20, 0) << Qt::UTC
                             << "2025-03-05T20:00:00.000Z";
        QTest::newRow("utc without fraction")
            << "2025-03-05T20:00:00Z" << utc(20, 0) << Qt::UTC << "2025-03-05T20:00:00.000Z";
        // Digits past milliseconds are dropped: .123456 is held and written as .123.
        QTest::newRow("microseconds") << "2025-03-05T20:00:00.123456Z" << utc(20, 0, 0, 123)
                                      << Qt::UTC << "2025-03-05T20:00:00.123Z";
        // 03:00 at +07:00 is 20:00 UTC on the day before. The value is converted and held in UTC
        // rather than kept at the offset.
        QTest::newRow("offset held as utc") << "2025-03-06T03:00:00.000+07:00" << utc(20, 0)
                                            << Qt::UTC << "2025-03-05T20:00:00.000Z";
        // The service keeps UTC: a time without a zone mark is never this machine's local time.
        QTest::newRow("no zone is utc")
            << "2025-03-05T20:00:00.000" << utc(20, 0) << Qt::UTC << "2025-03-05T20:00:00.000Z";
    }

    void timeForms() {
        QFETCH(QString, text);
        QFETCH(QDateTime, instant);
        QFETCH(Qt::TimeSpec, held);
        QFETCH(QString, written);
        // Text with no Z and no '+' is the zone-less case, where the model logs a warning.
        // `ignoreMessage` makes the row fail if that warning, naming the key and the raw text, is
        // not emitted.
        if (!text.endsWith('Z') && !text.contains('+')) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("Waktu tanpa zona dari layanan dibaca sebagai "
                                                    "UTC: .*session_started_at.* = " +
                                                    QRegularExpression::escape(text)));
        }
        const ExamSessionModel session =
            ExamSessionModel::fromJson(with(serviceSession(), "session_started_at", text));
        // QDateTime equality compares instants only, so a value held at +07:00 would still pass
        // this line. The time spec is checked on its own next.
        QCOMPARE(session.sessionStartedAt, instant);
        QCOMPARE(session.sessionStartedAt.timeSpec(), held);
        QCOMPARE(isoDateTimeText(session.sessionStartedAt), written);
        // The written JSON must use the same text form as `isoDateTimeText`.
        QCOMPARE(session.toJson().toObject().value("session_started_at").toString(), written);

        // A start sent back as it was read keeps its form.
        ExamSessionRequestModel closing;
        closing.sessionStartedAt = session.sessionStartedAt;
        closing.sessionFinishedAt = utc(21, 0);
        // Index 3 is `session_started_at` in the session form's field order, as
        // `closingSessionForm` shows.
        QCOMPARE(closing.toFormData().at(3).second, written);
    }

    void optionsLeaveOutEmptyFields() {
        const ExamQuestionModel question = ExamQuestionModel::fromJson(serviceQuestion());
        // Only empty strings are dropped: "<p></p>" is kept although it shows nothing, so options
        // 1 to 3 remain.
        QCOMPARE(question.options(), QStringList({"<p>Bandung</p>", "<p>Jakarta</p>", "<p></p>"}));
        QCOMPARE(question.questionCategories.first().categoryName, QString("Umum"));
        QCOMPARE(question.questionCategories.first().categoryIndex, 1);
    }

    void recordListsOfTheWrongTypeFail() {
        QJsonObject json = serviceQuestion();
        // A wrongly typed field inside one category makes the whole question read throw, not just
        // that entry.
        json.insert("question_categories", QJsonArray{QJsonObject{{"category_name", 3}}});
        QVERIFY_THROWS_EXCEPTION(RecordReadError, ExamQuestionModel::fromJson(json));
    }

    // The written JSON is compared as compact bytes, so both key order and formatting must match
    // exactly. The exam output has no `question_total` even though the input had one, and the
    // submission and attempt outputs gain `"deleted_at":null` though their inputs have no such
    // key.
    void toJsonKeyOrder_data() {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("exam") << ExamModel::fromJson(serviceExam()).toJson().toJson()
                              << QByteArray(R"({"exam_id":"7","major_id":"1","created_by_id":"3",)"
                                            R"("exam_uuid":"e-uuid","exam_name":"Try Out Basis )"
                                            R"(Data","slug":"try-out-basis-data","exam_type":)"
                                            R"("Paket A","exam_duration":90,"exam_thumbnail":)"
                                            R"("basis-data.png","is_active":true,"created_at":)"
                                            R"("2025-01-01T00:00:00.000Z","updated_at":)"
                                            R"("2025-01-02T00:00:00.000Z","deleted_at":null})");
        QTest::newRow("session")
            << ExamSessionModel::fromJson(serviceSession()).toJson().toJson()
            << QByteArray(R"({"exam_session_id":"3","exam_submission_id":"77",)"
                          R"("exam_session_uuid":"s-uuid","is_running":true,)"
                          R"("session_started_at":"2025-01-31T20:15:00.000Z",)"
                          R"("session_finished_at":"2025-01-31T21:45:00.000Z",)"
                          R"("created_at":"2025-01-31T20:15:00.000Z",)"
                          R"("updated_at":"2025-01-31T20:15:00.000Z","deleted_at":null})");
        QTest::newRow("submission")
            << ExamSubmissionModel::fromJson(serviceSubmission()).toJson().toJson()
            << QByteArray(R"({"exam_submission_id":"77","user_id":"9","exam_id":"7",)"
                          R"("exam_submission_uuid":"sub-uuid","submission_score":4,)"
                          R"("submission_grade":"PASS","created_at":"2025-01-31T20:15:00.000Z",)"
                          R"("updated_at":"2025-01-31T21:00:00.000Z","deleted_at":null})");
        QTest::newRow("attempt")
            << ExamAttemptModel::fromJson(serviceAttempt()).toJson().toJson()
            << QByteArray(R"({"exam_attempt_id":"5","user_id":"9","exam_id":"7",)"
                          R"("exam_question_id":"40","exam_submission_id":"77",)"
                          R"("exam_attempt_uuid":"a-uuid","is_correct":"1",)"
                          R"("selected_option":"OPTION_2","attempt_status":"ANSWERED",)"
                          R"("created_at":"2025-01-31T20:20:00.000Z",)"
                          R"("updated_at":"2025-01-31T20:20:00.000Z","deleted_at":null})");
    }

    void toJsonKeyOrder() {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        QCOMPARE(written, expected);
    }

    // The written object must start with the id and end with the categories. Reading it again must
    // give a question equal to the original, so nothing is lost on the way out.
    void questionRoundTrip() {
        const ExamQuestionModel question = ExamQuestionModel::fromJson(serviceQuestion());
        const OrderedJsonObject json = question.toJson();
        QCOMPARE(json.entries().first().first, QString("exam_question_id"));
        QCOMPARE(json.entries().last().first, QString("question_categories"));
        QCOMPARE(ExamQuestionModel::fromJson(json.toObject()), question);
    }

    void attemptForm() {
        ExamAttemptRequestModel request;
        request.userId = "9";
        request.examId = "2";
        request.examQuestionId = "40";
        request.examSubmissionId = "77";
        request.selectedOption = "OPTION_3";
        request.isCorrect = true;
        request.attemptStatus = AttemptStatus::ANSWERED;
        const FormFields expected{{"user_id", "9"},
                                  {"exam_id", "2"},
                                  {"exam_question_id", "40"},
                                  {"exam_submission_id", "77"},
                                  {"selected_option", "OPTION_3"},
                                  {"is_correct", "1"},
                                  {"attempt_status", "ANSWERED"}};
        // The boolean is written as "1" and the status by its name, in the fixed order the
        // expected list shows.
        QCOMPARE(request.toFormData(), expected);
        request.isCorrect = false;
        request.attemptStatus = AttemptStatus::DOUBTFUL;
        // Indexes 5 and 6 are `is_correct` and `attempt_status` in that order, so false becomes
        // "0" and the status name follows the enum.
        QCOMPARE(request.toFormData().at(5).second, QString("0"));
        QCOMPARE(request.toFormData().at(6).second, QString("DOUBTFUL"));
    }

    void closingSessionForm() {
        ExamSessionRequestModel request;
        request.userId = "9";
        request.examSubmissionId = "77";
        // `isRunning` on the request is text, passed through as given.
        request.isRunning = "0";
        request.sessionStartedAt = QDateTime(QDate(2025, 1, 31), QTime(20, 15), Qt::UTC);
        // 7 milliseconds are written with three digits, as ".007" in the expected form.
        request.sessionFinishedAt = QDateTime(QDate(2025, 1, 31), QTime(21, 0, 5, 7), Qt::UTC);
        const FormFields expected{{"user_id", "9"},
                                  {"exam_submission_id", "77"},
                                  {"is_running", "0"},
                                  {"session_started_at", "2025-01-31T20:15:00.000Z"},
                                  {"session_finished_at", "2025-01-31T21:00:05.007Z"}};
        QCOMPARE(request.toFormData(), expected);
    }

    void submissionForm() {
        ExamSubmissionRequestModel request;
        request.userId = "9";
        request.examId = "7";
        // A new submission sends only the user and the exam.
        const FormFields expected{{"user_id", "9"}, {"exam_id", "7"}};
        QCOMPARE(request.toFormData(), expected);
    }

    void attemptStatusNames() {
        for (AttemptStatus status :
             {AttemptStatus::ANSWERED, AttemptStatus::UNANSWERED, AttemptStatus::DOUBTFUL}) {
            // Every status must round-trip through its name.
            QCOMPARE(attemptStatusNamed(attemptStatusName(status)), std::optional(status));
        }
        // Name lookup is case-sensitive: lower-case "answered" yields no status.
        QVERIFY(!attemptStatusNamed("answered").has_value());
    }
};

// Supplies `main` with a non-GUI application. The `.moc` include below is needed because the
// Q_OBJECT class is declared in this `.cpp`.
QTEST_GUILESS_MAIN(ExamRecordsTest)
#include "tst_exam_records.moc"
