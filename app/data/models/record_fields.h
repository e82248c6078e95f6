#pragma once

#include "data/models/json_reader.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace velora::RecordFields {

// An optional date that must be readable when present: absent or null gives none, a text that
// is no ISO-8601 date (or another JSON type) fails the record.
std::optional<QDateTime> optionalStrictDate(const JsonReader& reader, const JsonKeys& keys);

// The "is_active" rule of the privacy and terms records: true for the number 1 or the boolean
// true, false for anything else (absence included); never fails.
bool activeFlag(const JsonReader& reader, const JsonKeys& keys);

// A date as ISO-8601 text in its own time spec ("Z" for UTC, an offset, or none for local
// time), so reading it back gives the same date and time.
QString isoText(const QDateTime& moment);
// The same, or null for an absent date.
QJsonValue isoValue(const std::optional<QDateTime>& moment);

} // namespace velora::RecordFields
