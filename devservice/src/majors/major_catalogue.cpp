/*
 * Loads the majors list from majors.json in the data folder and answers lookups by major id. load
 * validates every record before replacing the held list, so a file with a bad record leaves the
 * previous records in place. The lookups scan the list in file order, and the first record with a
 * matching major_id decides.
 */
#include "majors/major_catalogue.h"

#include "core/identifier_rules.h"
#include "core/json_data_file.h"

namespace velora::dev {

namespace {
const QString kMajorId = QStringLiteral("major_id");
const QString kIsActive = QStringLiteral("is_active");
} // namespace

// Four keys must be strings; in addition major_id must pass isCanonicalDecimal, major_uuid must
// pass isUrlSafe, and is_active must be a JSON boolean, so a string "true" fails.
bool MajorCatalogue::isValidRecord(const QJsonObject& record) {
    for (const char* key : {"major_uuid", "department_id", "major_name", "department_name"}) {
        if (!record.value(QLatin1String(key)).isString()) {
            return false;
        }
    }
    return isCanonicalDecimal(record.value(kMajorId).toString()) &&
           isUrlSafe(record.value(QStringLiteral("major_uuid")).toString()) &&
           record.value(kIsActive).isBool();
}

bool MajorCatalogue::load(const QString& dataDir, QString* error) {
    const auto list = JsonDataFile::readList(dataDir, QStringLiteral("majors.json"), error);
    if (!list) {
        return false;
    }
    QList<QJsonObject> records;
    for (const QJsonValue& item : *list) {
        // A non-object item becomes an empty object and so fails validation.
        const QJsonObject record = item.toObject();
        if (!isValidRecord(record)) {
            *error = QStringLiteral("majors.json: a record lacks one of the six keys or has a "
                                    "wrong type (major \"%1\")")
                         .arg(record.value(kMajorId).toString());
            return false;
        }
        records.append(record);
    }
    // Assigned only after every record has passed.
    m_records = records;
    return true;
}

bool MajorCatalogue::isActiveMajor(const QString& majorId) const {
    for (const QJsonObject& record : m_records) {
        // An unknown id falls through the loop and counts as inactive.
        if (record.value(kMajorId).toString() == majorId) {
            return record.value(kIsActive).toBool();
        }
    }
    return false;
}

QString MajorCatalogue::nameOf(const QString& majorId) const {
    for (const QJsonObject& record : m_records) {
        if (record.value(kMajorId).toString() == majorId) {
            return record.value(QStringLiteral("major_name")).toString();
        }
    }
    return {};
}

QJsonArray MajorCatalogue::activeRecords() const {
    QJsonArray active;
    for (const QJsonObject& record : m_records) {
        if (record.value(kIsActive).toBool()) {
            active.append(record);
        }
    }
    return active;
}

} // namespace velora::dev
