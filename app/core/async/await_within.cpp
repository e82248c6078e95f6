/*
 * Runs a task detached and waits at most `limit` for it; a shared WithinWatch joins both sides, so
 * whichever outlives the other still sees the state. After a timeout the waiter marks itself gone,
 * and the task's later end goes to whenLate instead of the finished signal.
 */
#include "core/async/await_within.h"

#include "core/async/fire_and_forget.h"

#include <QCoroSignal>
#include <memory>

namespace velora {

namespace {

QCoro::Task<> runWatched(QCoro::Task<> task, std::shared_ptr<detail::WithinWatch> watch) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        watch->failure = textFormOf(error);
    } catch (...) {
        watch->failure = QStringLiteral("unknown error");
    }
    // Set before waiterLeft is read, so the waiter sees the end whichever way the two interleave.
    watch->ended = true;
    if (watch->waiterLeft) {
        if (watch->whenLate) {
            watch->whenLate(watch->failure);
        }
        co_return;
    }
    Q_EMIT watch->finished();
}

} // namespace

QCoro::Task<WithinOutcome> awaitWithin(QCoro::Task<> task, std::chrono::milliseconds limit,
                                       LateEnd whenLate, QString* failure) {
    auto watch = std::make_shared<detail::WithinWatch>();
    watch->whenLate = std::move(whenLate);
    fireAndForget(runWatched(std::move(task), watch));
    // A task that ended synchronously has already set ended, so no wait is needed.
    if (!watch->ended) {
        co_await qCoro(watch.get(), &detail::WithinWatch::finished, limit);
    }
    if (!watch->ended) {
        watch->waiterLeft = true;
        co_return WithinOutcome::StillRunning;
    }
    if (watch->failure) {
        if (failure) {
            *failure = *watch->failure;
        }
        co_return WithinOutcome::Failed;
    }
    co_return WithinOutcome::Done;
}

} // namespace velora
