#include "routes/exams/exam_history_records.h"

#include "core/identifier_rules.h"
#include "core/iso_time.h"

namespace velora::dev {

namespace {

// Reads the stored form back; any missing or mistyped key refuses the whole record.
class StoredFields {
public:
    explicit StoredFields(const QJsonObject& json)
        : m_json(json) {}

    QString id(const char* key) {
        const QString text = m_json.value(QLatin1String(key)).toString();
        m_ok = m_ok && isCanonicalDecimal(text);
        return text;
    }
    QString uuid(const char* key) {
        const QString text = m_json.value(QLatin1String(key)).toString();
        m_ok = m_ok && isUrlSafe(text);
        return text;
    }
    QString text(const char* key) {
        const QJsonValue value = m_json.value(QLatin1String(key));
        m_ok = m_ok && value.isString();
        return value.toString();
    }
    bool flag(const char* key) {
        const QJsonValue value = m_json.value(QLatin1String(key));
        m_ok = m_ok && value.isBool();
        return value.toBool();
    }
    qint64 number(const char* key) {
        const QJsonValue value = m_json.value(QLatin1String(key));
        m_ok = m_ok && value.isDouble();
        return value.toInteger();
    }
    QDateTime time(const char* key) {
        const std::optional<QDateTime> time = fromIso(m_json.value(QLatin1String(key)).toString());
        m_ok = m_ok && time.has_value();
        return time.value_or(QDateTime());
    }
    bool ok() const { return m_ok; }

private:
    const QJsonObject& m_json;
    bool m_ok = true;
};

} // namespace

QJsonObject SubmissionRecord::toJson() const {
    return {{"exam_submission_id", id},
            {"user_id", userId},
            {"exam_id", examId},
            {"exam_submission_uuid", uuid},
            {"submission_score", score},
            {"submission_grade", grade},
            {"created_at", toIsoUtc(createdAt)},
            {"updated_at", toIsoUtc(updatedAt)},
            {"deleted_at", QJsonValue::Null}};
}

std::optional<SubmissionRecord> SubmissionRecord::fromJson(const QJsonObject& json) {
    StoredFields fields(json);
    SubmissionRecord record;
    record.id = fields.id("exam_submission_id");
    record.userId = fields.id("user_id");
    record.examId = fields.id("exam_id");
    record.uuid = fields.uuid("exam_submission_uuid");
    record.score = fields.number("submission_score");
    record.grade = fields.text("submission_grade");
    record.createdAt = fields.time("created_at");
    record.updatedAt = fields.time("updated_at");
    return fields.ok() ? std::optional(record) : std::nullopt;
}

QJsonObject SessionRecord::toJson() const {
    return {{"exam_session_id", id},
            {"exam_submission_id", submissionId},
            {"exam_session_uuid", uuid},
            {"is_running", running},
            {"session_started_at", toIsoUtc(startedAt)},
            {"session_finished_at", toIsoUtc(finishedAt)},
            {"created_at", toIsoUtc(createdAt)},
            {"updated_at", toIsoUtc(updatedAt)},
            {"deleted_at", QJsonValue::Null}};
}

std::optional<SessionRecord> SessionRecord::fromJson(const QJsonObject& json) {
    StoredFields fields(json);
    SessionRecord record;
    record.id = fields.id("exam_session_id");
    record.submissionId = fields.id("exam_submission_id");
    record.uuid = fields.uuid("exam_session_uuid");
    record.running = fields.flag("is_running");
    record.startedAt = fields.time("session_started_at");
    record.finishedAt = fields.time("session_finished_at");
    record.createdAt = fields.time("created_at");
    record.updatedAt = fields.time("updated_at");
    return fields.ok() ? std::optional(record) : std::nullopt;
}

QJsonObject AttemptRecord::toJson() const {
    return {{"exam_attempt_id", id},
            {"user_id", userId},
            {"exam_id", examId},
            {"exam_question_id", questionId},
            {"exam_submission_id", submissionId},
            {"exam_attempt_uuid", uuid},
            {"is_correct", correct},
            {"selected_option", selectedOption},
            {"attempt_status", status},
            {"created_at", toIsoUtc(createdAt)},
            {"updated_at", toIsoUtc(updatedAt)},
            {"deleted_at", QJsonValue::Null}};
}

std::optional<AttemptRecord> AttemptRecord::fromJson(const QJsonObject& json) {
    StoredFields fields(json);
    AttemptRecord record;
    record.id = fields.id("exam_attempt_id");
    record.userId = fields.id("user_id");
    record.examId = fields.id("exam_id");
    record.questionId = fields.id("exam_question_id");
    record.submissionId = fields.id("exam_submission_id");
    record.uuid = fields.uuid("exam_attempt_uuid");
    record.correct = fields.flag("is_correct");
    record.selectedOption = fields.text("selected_option");
    record.status = fields.text("attempt_status");
    record.createdAt = fields.time("created_at");
    record.updatedAt = fields.time("updated_at");
    return fields.ok() ? std::optional(record) : std::nullopt;
}

} // namespace velora::dev
