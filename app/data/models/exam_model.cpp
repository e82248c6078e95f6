/*
 * Maps a practice exam between JSON and ExamModel, with a small helper for its optional thumbnail.
 * Ids fall back to the text "null" and the descriptive fields are required. Times are read with
 * the UTC readers and written as ISO-8601 text.
 */
#include "data/models/exam_model.h"

#include "data/models/iso_date_time.h"
#include "data/models/json_reader.h"

namespace velora {

namespace {
// A present text becomes a JSON string and an empty optional becomes JSON null, so the key is
// always written.
QJsonValue optionalValue(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}
} // namespace

ExamModel ExamModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("ujian"));
    ExamModel exam;
    exam.examId = reader.textOr("exam_id", QStringLiteral("null"));
    exam.majorId = reader.textOr("major_id", QStringLiteral("null"));
    exam.createdById = reader.textOr("created_by_id", QStringLiteral("null"));
    exam.examUuid = reader.requireString("exam_uuid");
    exam.examName = reader.requireString("exam_name");
    exam.slug = reader.requireString("slug");
    exam.examType = reader.requireString("exam_type");
    // exam_duration is required as an integer, while question_total is required as a string and
    // stays text.
    exam.examDuration = reader.requireInteger("exam_duration");
    // The thumbnail is the only optional text of an exam; toJson writes it through optionalValue.
    exam.examThumbnail = reader.optionalString("exam_thumbnail");
    exam.isActive = reader.requireBool("is_active");
    exam.questionTotal = reader.requireString("question_total");
    exam.createdAt = reader.strictUtcDateTime("created_at");
    exam.updatedAt = reader.strictUtcDateTime("updated_at");
    exam.deletedAt = reader.lenientUtcDateTime("deleted_at");
    return exam;
}

OrderedJsonObject ExamModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("exam_id"), examId},
        {QStringLiteral("major_id"), majorId},
        {QStringLiteral("created_by_id"), createdById},
        {QStringLiteral("exam_uuid"), examUuid},
        {QStringLiteral("exam_name"), examName},
        {QStringLiteral("slug"), slug},
        {QStringLiteral("exam_type"), examType},
        {QStringLiteral("exam_duration"), examDuration},
        {QStringLiteral("exam_thumbnail"), optionalValue(examThumbnail)},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("created_at"), isoDateTimeText(createdAt)},
        {QStringLiteral("updated_at"), isoDateTimeText(updatedAt)},
        {QStringLiteral("deleted_at"),
         deletedAt ? QJsonValue(isoDateTimeText(*deletedAt)) : QJsonValue(QJsonValue::Null)},
    };
}

} // namespace velora
