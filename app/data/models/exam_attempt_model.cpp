/*
 * Maps one exam answer between JSON and ExamAttemptModel. Four ids are held as numbers and written
 * back as decimal text, and the submission id is held as text. Times are read with the UTC readers
 * and written as ISO-8601 text through isoDateTimeText.
 */
#include "data/models/exam_attempt_model.h"

#include "data/models/iso_date_time.h"
#include "data/models/json_reader.h"
#include "domain/entities/attempt_status.h"

namespace velora {

ExamAttemptModel ExamAttemptModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("jawaban ujian"));
    ExamAttemptModel attempt;
    // toJson passes these ids to QString::number, so they are held as numbers; a held 42 goes out
    // as "42".
    attempt.examAttemptId = reader.decimalStringOrZero("exam_attempt_id");
    attempt.userId = reader.decimalStringOrZero("user_id");
    attempt.examId = reader.decimalStringOrZero("exam_id");
    attempt.examQuestionId = reader.decimalStringOrZero("exam_question_id");
    // The submission id is read as a number but stored as text through QString::number, so it
    // holds plain decimal text; for example, 7 becomes "7".
    attempt.examSubmissionId = QString::number(reader.decimalTextOrZero("exam_submission_id"));
    attempt.examAttemptUuid = reader.stringOr("exam_attempt_uuid", QString());
    attempt.selectedOption = reader.stringOr("selected_option", QString());
    attempt.attemptStatus = reader.stringOr("attempt_status", QString());
    // An unanswered question is never correct, whatever the reply says about it.
    attempt.isCorrect = attempt.attemptStatus != attemptStatusName(AttemptStatus::UNANSWERED) &&
                        reader.boolOr("is_correct", false);
    // The times use the UTC readers here, unlike the book records, which use strictDateTime.
    attempt.createdAt = reader.strictUtcDateTime("created_at");
    attempt.updatedAt = reader.strictUtcDateTime("updated_at");
    attempt.deletedAt = reader.lenientUtcDateTime("deleted_at");
    return attempt;
}

// isCorrect goes out as the text "1" or "0", not as a JSON bool. It is also placed before
// selected_option, which is not the order fromJson reads in.
OrderedJsonObject ExamAttemptModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("exam_attempt_id"), QString::number(examAttemptId)},
        {QStringLiteral("user_id"), QString::number(userId)},
        {QStringLiteral("exam_id"), QString::number(examId)},
        {QStringLiteral("exam_question_id"), QString::number(examQuestionId)},
        {QStringLiteral("exam_submission_id"), examSubmissionId},
        {QStringLiteral("exam_attempt_uuid"), examAttemptUuid},
        {QStringLiteral("is_correct"), isCorrect ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("selected_option"), selectedOption},
        {QStringLiteral("attempt_status"), attemptStatus},
        {QStringLiteral("created_at"), isoDateTimeText(createdAt)},
        {QStringLiteral("updated_at"), isoDateTimeText(updatedAt)},
        {QStringLiteral("deleted_at"),
         deletedAt ? QJsonValue(isoDateTimeText(*deletedAt)) : QJsonValue(QJsonValue::Null)},
    };
}

} // namespace velora
