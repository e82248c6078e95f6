#include "core/network/reply_waits.h"

#include <algorithm>

namespace velora {

QCoro::Task<void> ReplyWaits::wait(Wakeup& wakeup, QNetworkReply* reply) {
    m_pending.push_back({&wakeup, reply});
    co_await wakeup;
    // Already taken out when endAll() ended it.
    std::erase_if(m_pending,
                  [&wakeup](const Pending& pending) { return pending.wakeup == &wakeup; });
}

QCoro::Task<void> ReplyWaits::waitForFinished(QNetworkReply* reply) {
    if (reply->isFinished()) {
        co_return;
    }
    Wakeup finished;
    QObject::connect(reply, &QNetworkReply::finished, &finished, [&finished] { finished.wake(); });
    co_await wait(finished, reply);
}

void ReplyWaits::endAll() {
    // A wait that is ended may start or end others as its caller unwinds: take one at a time.
    while (!m_pending.empty()) {
        const Pending pending = m_pending.front();
        m_pending.erase(m_pending.begin());
        if (pending.reply && !pending.reply->isFinished()) {
            pending.reply->abort();
        }
        pending.wakeup->end();
    }
}

} // namespace velora
