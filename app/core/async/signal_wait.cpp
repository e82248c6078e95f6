#include "core/async/signal_wait.h"

namespace velora {

QCoro::Task<bool> sleepWhileAlive(QObject* owner, std::chrono::milliseconds duration) {
    // `destroyed` stands for a signal that never comes before the owner goes.
    co_return co_await awaitSignalWithin(owner, &QObject::destroyed, duration);
}

} // namespace velora
