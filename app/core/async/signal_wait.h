#pragma once

#include "core/async/wakeup.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>

namespace velora {

// Waits until `owner` emits `signal`, at most `limit`. Unlike a plain wait on the signal, this
// one also ends, at once, when `owner` goes away meanwhile; it then gives false and the caller
// must not touch `owner` again.
template <typename Owner, typename Signal>
QCoro::Task<bool> awaitSignalWithin(Owner* owner, Signal signal, std::chrono::milliseconds limit) {
    Wakeup wakeup;
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    auto ownerGone = std::make_shared<bool>(false);
    QObject::connect(owner, signal, &wakeup, [&wakeup] { wakeup.wake(); });
    QObject::connect(&limitTimer, &QTimer::timeout, &wakeup, [&wakeup] { wakeup.wake(); });
    QObject::connect(owner, &QObject::destroyed, &wakeup, [&wakeup, ownerGone] {
        *ownerGone = true;
        wakeup.end();
    });
    limitTimer.start(limit);
    co_await wakeup;
    co_return !*ownerGone;
}

// Sleeps `duration`, or less when `owner` goes away meanwhile: then it gives false.
QCoro::Task<bool> sleepWhileAlive(QObject* owner, std::chrono::milliseconds duration);

} // namespace velora
