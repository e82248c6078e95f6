#include "core/async/wakeup.h"

#include <utility>

namespace velora {

void Wakeup::suspend(std::coroutine_handle<> waiter) {
    m_waiter = waiter;
    m_state = State::Waiting;
}

void Wakeup::wake() {
    if (m_state == State::Idle) {
        m_state = State::Done;
    } else if (m_state == State::Waiting) {
        // Dropped with this object if the wait is ended (and its frame gone) before it runs.
        QMetaObject::invokeMethod(this, &Wakeup::resumeWaiter, Qt::QueuedConnection);
    }
}

void Wakeup::end() {
    if (m_state == State::Idle) {
        m_state = State::Done;
    } else if (m_state == State::Waiting) {
        resumeWaiter();
    }
}

void Wakeup::resumeWaiter() {
    if (m_state != State::Waiting) {
        return;
    }
    m_state = State::Done;
    // The waiter may destroy this object as it runs on: nothing of it is touched after.
    std::coroutine_handle<> waiter = std::exchange(m_waiter, {});
    waiter.resume();
}

} // namespace velora
