#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace velora::dev {

// Times on the wire: ISO-8601 in UTC with milliseconds and "Z" ("2025-03-05T20:00:00.000Z").
QString toIsoUtc(const QDateTime& instant);
std::optional<QDateTime> fromIso(const QString& text);

} // namespace velora::dev
