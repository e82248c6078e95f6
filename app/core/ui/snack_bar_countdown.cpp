/*
 * A single-shot QTimer whose timeout emits expired; a second start restarts the same timer, and
 * stop cancels it before it expires.
 */
#include "core/ui/snack_bar_countdown.h"

namespace velora {

TimerSnackBarCountdown::TimerSnackBarCountdown(QObject* parent)
    : SnackBarCountdown(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarCountdown::expired);
}

void TimerSnackBarCountdown::start(std::chrono::milliseconds duration) {
    m_timer.start(duration);
}

void TimerSnackBarCountdown::stop() {
    m_timer.stop();
}

} // namespace velora
