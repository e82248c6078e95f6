#pragma once

#include "core/network/api_client.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QTest>
#include <algorithm>
#include <functional>

namespace velora::test {

// Whether every request the shared client has sent has had its whole reply.
inline bool noClientRequestInFlight() {
    const QList<QNetworkReply*> replies =
        ApiClient::client().networkAccess().findChildren<QNetworkReply*>(
            Qt::FindDirectChildrenOnly);
    return std::none_of(replies.cbegin(), replies.cend(),
                        [](const QNetworkReply* reply) { return reply->isRunning(); });
}

// Waits until the shared client has no request in flight and `idle` holds, and both still hold
// once the calls queued meanwhile have run (they may send more). False when that did not come
// about within the time limit.
inline bool waitClientQuiet(const std::function<bool()>& idle = {}, int timeoutMs = 30000) {
    const QDeadlineTimer deadline(timeoutMs);
    const auto quiet = [&idle] { return noClientRequestInFlight() && (!idle || idle()); };
    while (QTest::qWaitFor(quiet, static_cast<int>(deadline.remainingTime()))) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (quiet()) {
            return true;
        }
        if (deadline.hasExpired()) {
            break;
        }
    }
    return false;
}

} // namespace velora::test
