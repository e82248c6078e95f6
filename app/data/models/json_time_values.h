#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <optional>

namespace velora {

// Date-times as records write them: ISO-8601 in UTC with milliseconds, which the reading rules
// parse back to the same instant; an absent optional time is null.
inline QJsonValue isoTimeValue(const QDateTime& moment) {
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

inline QJsonValue optionalTimeValue(const std::optional<QDateTime>& moment) {
    return moment ? isoTimeValue(*moment) : QJsonValue(QJsonValue::Null);
}

} // namespace velora
