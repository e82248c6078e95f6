/*
 * Maps the time window of one exam try between JSON and ExamSessionModel. Every key except
 * deleted_at is required. All times are read with the UTC readers and written as ISO-8601 text.
 */
#include "data/models/exam_session_model.h"

#include "data/models/iso_date_time.h"
#include "data/models/json_reader.h"

namespace velora {

ExamSessionModel ExamSessionModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("sesi ujian"));
    ExamSessionModel session;
    // The session id is held as a number and written back with QString::number. The submission id
    // is read the same way but stored as decimal text; for example, 12 becomes "12".
    session.examSessionId = reader.requireDecimalString("exam_session_id");
    session.examSubmissionId = QString::number(reader.requireDecimalString("exam_submission_id"));
    session.examSessionUuid = reader.requireString("exam_session_uuid");
    // is_running is required and written back as a JSON bool, unlike is_correct of an answer.
    session.isRunning = reader.requireBool("is_running");
    session.sessionStartedAt = reader.strictUtcDateTime("session_started_at");
    // A record without a finish time fails, since this time is not optional like deleted_at.
    session.sessionFinishedAt = reader.strictUtcDateTime("session_finished_at");
    session.createdAt = reader.strictUtcDateTime("created_at");
    session.updatedAt = reader.strictUtcDateTime("updated_at");
    session.deletedAt = reader.lenientUtcDateTime("deleted_at");
    return session;
}

OrderedJsonObject ExamSessionModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("exam_session_id"), QString::number(examSessionId)},
        {QStringLiteral("exam_submission_id"), examSubmissionId},
        {QStringLiteral("exam_session_uuid"), examSessionUuid},
        {QStringLiteral("is_running"), isRunning},
        {QStringLiteral("session_started_at"), isoDateTimeText(sessionStartedAt)},
        {QStringLiteral("session_finished_at"), isoDateTimeText(sessionFinishedAt)},
        {QStringLiteral("created_at"), isoDateTimeText(createdAt)},
        {QStringLiteral("updated_at"), isoDateTimeText(updatedAt)},
        {QStringLiteral("deleted_at"),
         deletedAt ? QJsonValue(isoDateTimeText(*deletedAt)) : QJsonValue(QJsonValue::Null)},
    };
}

} // namespace velora
