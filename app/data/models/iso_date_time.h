#pragma once

#include <QDateTime>
#include <QString>

namespace velora {

// The ISO-8601 text that records and request forms write: date, "T", hours, minutes, seconds,
// "." and three digits of milliseconds, and "Z" for a UTC time; a local time has no zone mark,
// so a time sent back as it was read keeps its form. (QDateTime holds no microseconds, so the
// optional three further digits never appear.) A time with another offset is written as UTC.
QString isoDateTimeText(const QDateTime& moment);

} // namespace velora
