#pragma once

#include <QCoroTask>
#include <QTest>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace velora {

// Runs a task to its end while the event loop turns and gives its value, or rethrows its
// failure, so a test can write QVERIFY_THROWS_EXCEPTION(E, awaitTask(...)). A task that has not
// ended within the time limit fails with std::runtime_error.
template <typename T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 20000) {
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
    struct State {
        bool done = false;
        std::optional<Value> value;
        std::exception_ptr error;
    };
    auto state = std::make_shared<State>();
    [](QCoro::Task<T> inner, std::shared_ptr<State> into) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(inner);
                into->value = true;
            } else {
                into->value = co_await std::move(inner);
            }
        } catch (...) {
            into->error = std::current_exception();
        }
        into->done = true;
    }(std::move(task), state);
    if (!QTest::qWaitFor([&state] { return state->done; }, timeoutMs)) {
        throw std::runtime_error("the task did not end in time");
    }
    if (state->error) {
        std::rethrow_exception(state->error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*state->value);
    }
}

} // namespace velora
