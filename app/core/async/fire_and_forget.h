#pragma once

#include <QCoroTask>
#include <QDebug>
#include <functional>

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"

namespace velora {

// Outside the coroutine: Qt's logging macros hold a type of an unnamed namespace, which a
// coroutine frame defined in a header must not contain.
inline void logBackgroundTaskFailure(const QString& why) {
    qCWarning(lcApp).noquote() << "Background task failed:" << why;
}

// Starts a task that nobody awaits. Every failure is caught here, so none can escape into the
// event loop; `onError` decides what the failure becomes (an error text, a log line).
template <typename T>
void fireAndForget(QCoro::Task<T> task, std::function<void(const std::exception&)> onError = {}) {
    [](QCoro::Task<T> inner, std::function<void(const std::exception&)> handler) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (const std::exception& error) {
            if (handler) {
                handler(error);
            } else {
                logBackgroundTaskFailure(textFormOf(error));
            }
        } catch (...) {
            logBackgroundTaskFailure(QStringLiteral("unknown error"));
        }
    }(std::move(task), std::move(onError));
}

} // namespace velora
