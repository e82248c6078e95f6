#pragma once

#include "core/network/api_client.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <functional>

namespace velora::test {

// Whether every request the shared client has sent has had its whole reply, and no reply (or
// picture) is still being decoded on the shared thread pool.
inline bool noClientRequestInFlight() {
    const QList<QNetworkReply*> replies =
        ApiClient::client().networkAccess().findChildren<QNetworkReply*>(
            Qt::FindDirectChildrenOnly);
    return std::none_of(replies.cbegin(), replies.cend(),
                        [](const QNetworkReply* reply) { return reply->isRunning(); }) &&
           QThreadPool::globalInstance()->activeThreadCount() == 0;
}

// Waits until the shared client has no request in flight and `idle` holds, and both still hold
// after a few turns of the event loop that run the calls queued meanwhile (they may queue more
// or send requests). False when that did not come about within the time limit.
inline bool waitClientQuiet(const std::function<bool()>& idle = {}, int timeoutMs = 30000) {
    constexpr int kQuietTurns = 3;
    const QDeadlineTimer deadline(timeoutMs);
    const auto quiet = [&idle] { return noClientRequestInFlight() && (!idle || idle()); };
    while (QTest::qWaitFor(quiet, static_cast<int>(deadline.remainingTime()))) {
        bool stayedQuiet = true;
        for (int turn = 0; turn < kQuietTurns && stayedQuiet; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            stayedQuiet = quiet();
        }
        if (stayedQuiet) {
            return true;
        }
        if (deadline.hasExpired()) {
            break;
        }
    }
    return false;
}

} // namespace velora::test
