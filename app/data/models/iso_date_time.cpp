/*
 * Writes a time as ISO-8601 text with milliseconds, keeping local times local and writing every
 * other time as UTC.
 */
#include "data/models/iso_date_time.h"

namespace velora {

QString isoDateTimeText(const QDateTime& moment) {
    const QDateTime written = moment.timeSpec() == Qt::LocalTime ? moment : moment.toUTC();
    return written.toString(Qt::ISODateWithMs);
}

} // namespace velora
