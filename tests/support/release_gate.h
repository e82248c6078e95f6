#pragma once

#include <QString>
#include <QStringList>
#include <coroutine>
#include <vector>

namespace velora::test {

// Holds the coroutines that wait on it until the test opens it, so a test decides which of two
// overlapping loads ends first.
//
//   ReleaseGate gate;                     // closed
//   co_await gate.wait();                 // in the fake: suspends until open()
//   gate.open();                          // in the test: resumes every waiter, in order
class ReleaseGate {
public:
    auto wait() {
        struct Awaiter {
            ReleaseGate& gate;
            bool await_ready() const noexcept { return gate.m_open; }
            void await_suspend(std::coroutine_handle<> waiter) { gate.m_waiting.push_back(waiter); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

    bool hasWaiting() const { return !m_waiting.empty(); }

    void open() {
        m_open = true;
        std::vector<std::coroutine_handle<>> waiting;
        waiting.swap(m_waiting);
        for (std::coroutine_handle<> waiter : waiting) {
            waiter.resume();
        }
    }

private:
    bool m_open = false;
    std::vector<std::coroutine_handle<>> m_waiting;
};

} // namespace velora::test
