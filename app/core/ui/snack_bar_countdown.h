#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace velora {

// How long the message on screen stays: a single countdown that a new message restarts. A
// timer serves the program; tests put a countdown of their own in its place and end it.
class SnackBarCountdown : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start(std::chrono::milliseconds duration) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void expired();
};

class TimerSnackBarCountdown final : public SnackBarCountdown {
    Q_OBJECT
public:
    explicit TimerSnackBarCountdown(QObject* parent = nullptr);

    void start(std::chrono::milliseconds duration) override;
    void stop() override;

private:
    QTimer m_timer;
};

} // namespace velora
