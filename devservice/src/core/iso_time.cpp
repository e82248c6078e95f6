#include "core/iso_time.h"

namespace velora::dev {

QString toIsoUtc(const QDateTime& instant) {
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> fromIso(const QString& text) {
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return parsed.toUTC();
}

} // namespace velora::dev
