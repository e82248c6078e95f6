#pragma once

#include "presentation/providers/exam_clock.h"

#include <QDateTime>

namespace velora::test {

// An exam clock that stands still until the test moves it; each move is one beat of the
// countdown (when someone holds the beat), so a test drives the exam page second by second.
class ManualExamClock final : public ExamClock {
public:
    explicit ManualExamClock(QDateTime start = QDateTime::currentDateTimeUtc())
        : m_now(start.toUTC()) {}

    QDateTime now() const override { return m_now; }

    // Moves the time on by `seconds` and gives one beat.
    void advance(qint64 seconds) {
        m_now = m_now.addSecs(seconds);
        if (m_ticking) {
            Q_EMIT ticked();
        }
    }
    // Jumps to `instant` and gives one beat.
    void jumpTo(const QDateTime& instant) {
        m_now = instant.toUTC();
        if (m_ticking) {
            Q_EMIT ticked();
        }
    }

protected:
    void setTicking(bool ticking) override { m_ticking = ticking; }

private:
    QDateTime m_now;
    bool m_ticking = false;
};

} // namespace velora::test
