/*
 * Gives the fixed instant or the system time, plus an offset moved by advance; setFixed and
 * useSystemTime both reset that offset.
 */
#include "core/clock.h"

namespace velora::dev {

QDateTime Clock::now() const {
    const QDateTime base = m_fixed ? *m_fixed : QDateTime::currentDateTimeUtc();
    return base.addMSecs(m_offsetMs).toUTC();
}

void Clock::setFixed(const QDateTime& instant) {
    m_fixed = instant.toUTC();
    m_offsetMs = 0;
}

void Clock::advance(qint64 seconds) {
    m_offsetMs += seconds * 1000;
}

void Clock::useSystemTime() {
    m_fixed.reset();
    m_offsetMs = 0;
}

} // namespace velora::dev
