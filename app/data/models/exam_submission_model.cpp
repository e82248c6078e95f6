/*
 * Maps one try at an exam between JSON and ExamSubmissionModel. Ids fall back to the text "null",
 * and the uuid and the two first times are required. All times use the UTC readers.
 */
#include "data/models/exam_submission_model.h"

#include "data/models/iso_date_time.h"
#include "data/models/json_reader.h"

namespace velora {

ExamSubmissionModel ExamSubmissionModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("submission ujian"));
    ExamSubmissionModel submission;
    submission.examSubmissionId = reader.textOr("exam_submission_id", QStringLiteral("null"));
    submission.userId = reader.textOr("user_id", QStringLiteral("null"));
    submission.examId = reader.textOr("exam_id", QStringLiteral("null"));
    submission.examSubmissionUuid = reader.requireString("exam_submission_uuid");
    // An absent score becomes 0, and toJson writes that 0 back. After a round trip, an unscored
    // record and one scored 0 therefore look the same.
    submission.submissionScore = reader.optionalInteger("submission_score").value_or(0);
    // The grade falls back to an empty QString.
    submission.submissionGrade = reader.stringOr("submission_grade", QString());
    submission.createdAt = reader.strictUtcDateTime("created_at");
    submission.updatedAt = reader.strictUtcDateTime("updated_at");
    submission.deletedAt = reader.lenientUtcDateTime("deleted_at");
    return submission;
}

// Only deleted_at may be absent, and it is then written as JSON null; the other times always go
// out as ISO-8601 text.
OrderedJsonObject ExamSubmissionModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("exam_submission_id"), examSubmissionId},
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("exam_id"), examId},
        {QStringLiteral("exam_submission_uuid"), examSubmissionUuid},
        {QStringLiteral("submission_score"), submissionScore},
        {QStringLiteral("submission_grade"), submissionGrade},
        {QStringLiteral("created_at"), isoDateTimeText(createdAt)},
        {QStringLiteral("updated_at"), isoDateTimeText(updatedAt)},
        {QStringLiteral("deleted_at"),
         deletedAt ? QJsonValue(isoDateTimeText(*deletedAt)) : QJsonValue(QJsonValue::Null)},
    };
}

} // namespace velora
