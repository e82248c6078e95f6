#include "core/iso_time.h"

namespace velora::dev {

QString toIsoUtc(const QDateTime& instant) {
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> fromIso(const QString& text) {
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    // The service keeps UTC: a time without a zone mark is UTC, whatever this machine's zone.
    if (parsed.timeSpec() == Qt::LocalTime) {
        parsed.setTimeSpec(Qt::UTC);
    }
    return parsed.toUTC();
}

} // namespace velora::dev
