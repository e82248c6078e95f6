#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace velora {

// The steps and the resend countdown of a one-time-code form: the number step until a code has
// been sent, then the code step with a countdown of 300 s in one-second ticks; back returns to
// the number step. One countdown runs at a time.
class OtpFlowController : public QObject {
    Q_OBJECT
public:
    static constexpr int kResendSeconds = 300;
    static constexpr int kTickMs = 1000;

    // `isMounted` tells whether the screen is still shown; a tick after it has gone stops the
    // countdown.
    explicit OtpFlowController(std::function<bool()> isMounted, QObject* parent = nullptr);

    bool otpSent() const { return m_otpSent; }
    // Whether the screen is still shown.
    bool isMounted() const { return !m_isMounted || m_isMounted(); }
    int countdown() const { return m_countdown; }
    bool isCounting() const { return m_timer.isActive(); }
    // A new code may be asked for.
    bool canResend() const { return m_countdown == 0; }

    // A code went out: show the code step and count down from 300 again.
    void codeSent();
    // Sets the countdown to 300 and (re)starts the one-second timer.
    void startTimer();
    // Back to the number step; the countdown stops.
    void changeNumber();
    // One second of the countdown (what the timer runs).
    void tick();

    // Whole minutes and the remaining seconds, each with at least two digits: 300 is "05:00".
    static QString formatTime(int seconds);

Q_SIGNALS:
    void changed();

private:
    std::function<bool()> m_isMounted;
    bool m_otpSent = false;
    int m_countdown = kResendSeconds;
    QTimer m_timer;
};

} // namespace velora
