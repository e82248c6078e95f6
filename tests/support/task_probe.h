#pragma once

#include <QCoroTask>
#include <QTest>
#include <exception>
#include <memory>
#include <optional>

namespace velora {

// Starts a task at once and records how it ends, so a test can wait for it with a time limit
// and look at its value or failure (QCoro::waitFor never returns when the task throws).
//
//   TaskProbe probe(client.get("/x"));
//   QVERIFY(probe.waitDone());
//   QCOMPARE(probe.value().statusCode, 200);     // or probe.failure<TransportFailure>()
template <typename T> class TaskProbe {
public:
    explicit TaskProbe(QCoro::Task<T> task)
        : m_state(std::make_shared<State>()) {
        run(std::move(task), m_state);
    }

    bool isDone() const { return m_state->done; }
    bool waitDone(int timeoutMs = 10000) const {
        return QTest::qWaitFor([this] { return m_state->done; }, timeoutMs);
    }
    bool succeeded() const { return m_state->done && !m_state->error; }
    bool failed() const { return m_state->done && m_state->error; }
    // The value of a task that succeeded.
    const T& value() const { return *m_state->value; }
    // The failure as an `E`, none when the task did not fail with one.
    template <typename E> std::optional<E> failure() const {
        if (!m_state->error) {
            return std::nullopt;
        }
        try {
            std::rethrow_exception(m_state->error);
        } catch (const E& error) {
            return error;
        } catch (...) {
            return std::nullopt;
        }
    }

private:
    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
    };

    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<State> state) {
        try {
            state->value = co_await std::move(task);
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }

    std::shared_ptr<State> m_state;
};

} // namespace velora
