/*
 * Holds field rules shared by records that read optional dates strictly when present and write
 * times in their own spec.
 */
#include "data/models/record_fields.h"

namespace velora::RecordFields {

std::optional<QDateTime> optionalStrictDate(const JsonReader& reader, const JsonKeys& keys) {
    // has() treats null as absent, so a null date gives none instead of failing.
    return reader.has(keys) ? std::optional<QDateTime>(reader.strictDateTime(keys)) : std::nullopt;
}

bool activeFlag(const JsonReader& reader, const JsonKeys& keys) {
    const QJsonValue value = reader.value(keys);
    if (value.isBool()) {
        return value.toBool();
    }
    // Only a JSON number equal to 1 counts as active; the text "1" or the number 2 gives false.
    return value.isDouble() && value.toDouble() == 1.0;
}

QString isoText(const QDateTime& moment) {
    return moment.toString(Qt::ISODateWithMs);
}

QJsonValue isoValue(const std::optional<QDateTime>& moment) {
    return moment ? QJsonValue(isoText(*moment)) : QJsonValue(QJsonValue::Null);
}

} // namespace velora::RecordFields
