#include "presentation/providers/exam_clock.h"

namespace velora {

void ExamClock::holdTicks() {
    if (m_holders++ == 0) {
        setTicking(true);
    }
}

void ExamClock::releaseTicks() {
    if (m_holders > 0 && --m_holders == 0) {
        setTicking(false);
    }
}

SystemExamClock::SystemExamClock(QObject* parent)
    : ExamClock(parent) {
    // A steady beat: every tick reads the time anew, so a late tick shows the right time.
    m_beat.setInterval(1000);
    m_beat.setTimerType(Qt::PreciseTimer);
    connect(&m_beat, &QTimer::timeout, this, &ExamClock::ticked);
}

QDateTime SystemExamClock::now() const {
    return QDateTime::currentDateTimeUtc();
}

void SystemExamClock::setTicking(bool ticking) {
    if (ticking) {
        m_beat.start();
    } else {
        m_beat.stop();
    }
}

} // namespace velora
