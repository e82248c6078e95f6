#include "core/network/reply_waits.h"

#include <QFutureWatcher>
#include <algorithm>

namespace velora {

QCoro::Task<void> ReplyWaits::wait(Wakeup& wakeup, QNetworkReply* reply) {
    // Held by the wait itself: this object may be gone by the time it resumes.
    const std::shared_ptr<std::vector<Pending>> pending = m_pending;
    pending->push_back({&wakeup, reply});
    co_await wakeup;
    // Already taken out when endAll() ended it.
    std::erase_if(*pending, [&wakeup](const Pending& entry) { return entry.wakeup == &wakeup; });
}

QCoro::Task<void> ReplyWaits::waitForFinished(QNetworkReply* reply) {
    if (reply->isFinished()) {
        co_return;
    }
    Wakeup finished;
    QObject::connect(reply, &QNetworkReply::finished, &finished, [&finished] { finished.wake(); });
    co_await wait(finished, reply);
}

QCoro::Task<void> ReplyWaits::waitForWork(QFuture<void> work) {
    Wakeup finished;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &finished,
                     [&finished] { finished.wake(); });
    watcher.setFuture(work);
    co_await wait(finished);
}

void ReplyWaits::endAll() {
    // A wait that is ended may start or end others as its caller unwinds: take one at a time.
    while (!m_pending->empty()) {
        const Pending pending = m_pending->front();
        m_pending->erase(m_pending->begin());
        if (pending.reply && !pending.reply->isFinished()) {
            pending.reply->abort();
        }
        pending.wakeup->end();
    }
}

} // namespace velora
