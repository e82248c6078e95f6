/*
 * Reads a major record under strict rules and writes it back with the same six keys in reading
 * order. fromJson first checks that all six keys are present and non-null, so the typed reads that
 * follow can only fail on a wrong type.
 */
#include "data/models/major_model.h"

#include "data/models/json_reader.h"
#include "data/models/record_read_error.h"

#include <QJsonDocument>

namespace velora {

namespace {
constexpr const char* majorKeys[] = {"major_id",   "major_uuid", "department_id",
                                     "major_name", "is_active",  "department_name"};
} // namespace

MajorModel MajorModel::fromJson(const QJsonObject& json) {
    // A missing or null key fails here, before any typed read, and the message carries the whole
    // object as compact JSON instead of the key name.
    for (const char* key : majorKeys) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) {
            throw RecordReadError(
                QStringLiteral("Major JSON tidak lengkap atau mengandung null:\n") +
                QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
        }
    }
    const JsonReader reader(json, QStringLiteral("jurusan"));
    MajorModel major;
    major.majorId = reader.requireString("major_id");
    major.majorUuid = reader.requireString("major_uuid");
    major.departmentId = reader.requireString("department_id");
    major.majorName = reader.requireString("major_name");
    // "is_active" must be a JSON boolean, so 1 or "true" fails the record.
    major.isActive = reader.requireBool("is_active");
    major.departmentName = reader.requireString("department_name");
    return major;
}

OrderedJsonObject MajorModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("major_id"), majorId},
        {QStringLiteral("major_uuid"), majorUuid},
        {QStringLiteral("department_id"), departmentId},
        {QStringLiteral("major_name"), majorName},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("department_name"), departmentName},
    };
}

} // namespace velora
