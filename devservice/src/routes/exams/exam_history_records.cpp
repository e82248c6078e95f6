/*
 * Converts the three exam history records to and from JSON through one constant table per record
 * type, which pairs each JSON key with a member pointer. write visits every table entry and turns
 * the member into a JSON value with the stored overload that matches its type. read walks the same
 * table and pulls each value through StoredFields, whose single ok flag any failed check clears,
 * so one bad key rejects the whole record. Both directions share a table, so every key toJson
 * writes is a key fromJson expects.
 */
#include "routes/exams/exam_history_records.h"

#include "core/identifier_rules.h"
#include "core/iso_time.h"

#include <span>
#include <type_traits>
#include <variant>

namespace velora::dev {

namespace {

// What a stored text must look like.
enum class TextRule { Any, Id, Uuid };

// One key of a record's stored form and the member it holds.
template <typename Record> struct Field {
    const char* key;
    // The alternative held decides how the key is written and read; a member of another type would
    // need its own stored overload and a branch in read.
    std::variant<QString Record::*, bool Record::*, qint64 Record::*, QDateTime Record::*> member;
    TextRule rule = TextRule::Any;
};

// Reads the stored form back; any missing or mistyped key refuses the whole record.
class StoredFields {
public:
    explicit StoredFields(const QJsonObject& json)
        : m_json(json) {}

    // For Id and Uuid the check looks at the text alone, so a non-string value reads as a null
    // QString and is judged by the identifier rule. The text is returned even after a failed
    // check, because read fills every member before it looks at ok().
    QString text(const char* key, TextRule rule) {
        const QJsonValue value = m_json.value(QLatin1String(key));
        const QString text = value.toString();
        switch (rule) {
        case TextRule::Any:
            m_ok = m_ok && value.isString();
            break;
        case TextRule::Id:
            m_ok = m_ok && isCanonicalDecimal(text);
            break;
        case TextRule::Uuid:
            m_ok = m_ok && isUrlSafe(text);
            break;
        }
        return text;
    }
    bool flag(const char* key) {
        const QJsonValue value = m_json.value(QLatin1String(key));
        m_ok = m_ok && value.isBool();
        return value.toBool();
    }
    // Qt holds every JSON number as a double; toInteger returns the value only when it is whole
    // and fits in qint64, so 7 reads as 7, while 7.5 passes isDouble yet reads as 0.
    qint64 number(const char* key) {
        const QJsonValue value = m_json.value(QLatin1String(key));
        m_ok = m_ok && value.isDouble();
        return value.toInteger();
    }
    QDateTime time(const char* key) {
        // A missing or non-string value reaches fromIso as a null QString. Anything fromIso cannot
        // parse clears the flag and leaves an invalid QDateTime in the member.
        const std::optional<QDateTime> time = fromIso(m_json.value(QLatin1String(key)).toString());
        m_ok = m_ok && time.has_value();
        return time.value_or(QDateTime());
    }
    bool ok() const { return m_ok; }

private:
    // Held by reference, so the reader must not outlive the object it was given; read builds it
    // from its own parameter and drops it before returning.
    const QJsonObject& m_json;
    bool m_ok = true;
};

QJsonValue stored(const QString& text) {
    return text;
}
QJsonValue stored(bool flag) {
    return flag;
}
QJsonValue stored(qint64 number) {
    return number;
}
// Written in UTC ISO form, which StoredFields::time reads back through fromIso.
QJsonValue stored(const QDateTime& time) {
    return toIsoUtc(time);
}

// The record as the client reads it (also the stored form); no record is ever deleted.
template <typename Record>
QJsonObject write(const Record& record, std::span<const Field<Record>> fields) {
    // Put in first and always null; no table uses this key, so the loop never overwrites it.
    QJsonObject json{{"deleted_at", QJsonValue::Null}};
    for (const Field<Record>& field : fields) {
        std::visit(
            [&](auto member) { json.insert(QLatin1String(field.key), stored(record.*member)); },
            field.member);
    }
    return json;
}

template <typename Record>
std::optional<Record> read(const QJsonObject& json, std::span<const Field<Record>> fields) {
    StoredFields reader(json);
    Record record;
    for (const Field<Record>& field : fields) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<Value, QString>) {
                    record.*member = reader.text(field.key, field.rule);
                } else if constexpr (std::is_same_v<Value, bool>) {
                    record.*member = reader.flag(field.key);
                } else if constexpr (std::is_same_v<Value, qint64>) {
                    record.*member = reader.number(field.key);
                } else {
                    record.*member = reader.time(field.key);
                }
            },
            field.member);
    }
    // Every key is still read after the first failure, and the record is returned only if all of
    // them passed.
    return reader.ok() ? std::optional(record) : std::nullopt;
}

using S = SubmissionRecord;
// Id keys use TextRule::Id and uuid keys TextRule::Uuid; other strings such as submission_grade
// accept any JSON string.
const Field<S> kSubmissionFields[] = {
    {"exam_submission_id", &S::id, TextRule::Id},
    {"user_id", &S::userId, TextRule::Id},
    {"exam_id", &S::examId, TextRule::Id},
    {"exam_submission_uuid", &S::uuid, TextRule::Uuid},
    {"submission_score", &S::score},
    {"submission_grade", &S::grade},
    {"created_at", &S::createdAt},
    {"updated_at", &S::updatedAt},
};

using E = SessionRecord;
const Field<E> kSessionFields[] = {
    {"exam_session_id", &E::id, TextRule::Id},
    {"exam_submission_id", &E::submissionId, TextRule::Id},
    {"exam_session_uuid", &E::uuid, TextRule::Uuid},
    {"is_running", &E::running},
    {"session_started_at", &E::startedAt},
    {"session_finished_at", &E::finishedAt},
    {"created_at", &E::createdAt},
    {"updated_at", &E::updatedAt},
};

using A = AttemptRecord;
const Field<A> kAttemptFields[] = {
    {"exam_attempt_id", &A::id, TextRule::Id},
    {"user_id", &A::userId, TextRule::Id},
    {"exam_id", &A::examId, TextRule::Id},
    {"exam_question_id", &A::questionId, TextRule::Id},
    {"exam_submission_id", &A::submissionId, TextRule::Id},
    {"exam_attempt_uuid", &A::uuid, TextRule::Uuid},
    {"is_correct", &A::correct},
    {"selected_option", &A::selectedOption},
    {"attempt_status", &A::status},
    {"created_at", &A::createdAt},
    {"updated_at", &A::updatedAt},
};

} // namespace

QJsonObject SubmissionRecord::toJson() const {
    return write<SubmissionRecord>(*this, kSubmissionFields);
}

std::optional<SubmissionRecord> SubmissionRecord::fromJson(const QJsonObject& json) {
    return read<SubmissionRecord>(json, kSubmissionFields);
}

QJsonObject SessionRecord::toJson() const {
    return write<SessionRecord>(*this, kSessionFields);
}

std::optional<SessionRecord> SessionRecord::fromJson(const QJsonObject& json) {
    return read<SessionRecord>(json, kSessionFields);
}

QJsonObject AttemptRecord::toJson() const {
    return write<AttemptRecord>(*this, kAttemptFields);
}

std::optional<AttemptRecord> AttemptRecord::fromJson(const QJsonObject& json) {
    return read<AttemptRecord>(json, kAttemptFields);
}

} // namespace velora::dev
