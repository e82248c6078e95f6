#pragma once

#include <QObject>
#include <coroutine>

namespace velora {

// The wait of one coroutine for an event, awaited at most once. `wake()` resumes it from the
// event loop, never inside the caller's own stack; `end()` resumes it at once, for an owner
// that goes away and after which no event loop may turn. Whichever comes first counts. One
// that comes before the wait makes the wait pass at once.
class Wakeup : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void wake();
    void end();

    auto operator co_await() noexcept {
        struct Awaiter {
            Wakeup& wakeup;
            bool await_ready() const noexcept { return wakeup.m_state == State::Done; }
            void await_suspend(std::coroutine_handle<> waiter) noexcept { wakeup.suspend(waiter); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

private:
    enum class State { Idle, Waiting, Done };
    void suspend(std::coroutine_handle<> waiter);
    void resumeWaiter();

    State m_state = State::Idle;
    std::coroutine_handle<> m_waiter;
};

} // namespace velora
