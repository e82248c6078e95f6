#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace velora {

// How a task that was waited for at most a while stands when the wait ends.
enum class WithinOutcome { Done, Failed, StillRunning };

// Called once a task that outlasted its wait has ended: no text when it succeeded, else why
// it failed.
using LateEnd = std::function<void(const std::optional<QString>& failure)>;

// Runs `task` and waits for it at most `limit`. A task still running then goes on by itself and
// `whenLate` hears how it ended; it is never cancelled. `failure`, when given, receives the text
// of a failure seen within the wait.
QCoro::Task<WithinOutcome> awaitWithin(QCoro::Task<> task, std::chrono::milliseconds limit,
                                       LateEnd whenLate, QString* failure = nullptr);

namespace detail {

// What the running task and the waiter share.
class WithinWatch : public QObject {
    Q_OBJECT
public:
    bool ended = false;
    bool waiterLeft = false;
    std::optional<QString> failure;
    LateEnd whenLate;

Q_SIGNALS:
    void finished();
};

} // namespace detail

} // namespace velora
