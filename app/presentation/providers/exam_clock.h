#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

namespace velora {

// Where the exam takes "now" from and the one-second beat of the exam page's countdown. The
// system clock serves the program; tests put a clock of their own in its place and move it.
class ExamClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The current time in UTC.
    virtual QDateTime now() const = 0;

    // The beat runs while at least one holder asks for it.
    void holdTicks();
    void releaseTicks();
    bool isTicking() const { return m_holders > 0; }

Q_SIGNALS:
    void ticked();

protected:
    virtual void setTicking(bool ticking) = 0;

private:
    int m_holders = 0;
};

class SystemExamClock final : public ExamClock {
    Q_OBJECT
public:
    explicit SystemExamClock(QObject* parent = nullptr);
    QDateTime now() const override;

protected:
    void setTicking(bool ticking) override;

private:
    QTimer m_beat;
};

} // namespace velora
