/*
 * Drives the steps of the code form. codeSent and startTimer reset the count to 300 and start a
 * one-second QTimer, and each tick counts down and emits changed so the form redraws.
 */
#include "features/auth/widgets/otp_flow_controller.h"

namespace velora {

OtpFlowController::OtpFlowController(std::function<bool()> isMounted, QObject* parent)
    : QObject(parent)
    , m_isMounted(std::move(isMounted)) {
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &OtpFlowController::tick);
}

void OtpFlowController::codeSent() {
    m_otpSent = true;
    startTimer();
}

void OtpFlowController::startTimer() {
    m_countdown = kResendSeconds;
    m_timer.start();
    Q_EMIT changed();
}

void OtpFlowController::changeNumber() {
    m_otpSent = false;
    m_timer.stop();
    Q_EMIT changed();
}

void OtpFlowController::tick() {
    if (!isMounted()) {
        m_timer.stop();
        return;
    }
    // At 0 the tick stops the timer instead of going negative, which makes canResend true.
    if (m_countdown > 0) {
        --m_countdown;
    } else {
        m_timer.stop();
    }
    Q_EMIT changed();
}

QString OtpFlowController::formatTime(int seconds) {
    const QChar zero(u'0');
    // For example, 125 gives "02:05".
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, zero).arg(seconds % 60, 2, 10, zero);
}

} // namespace velora
