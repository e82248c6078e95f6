#pragma once

#include "core/async/wakeup.h"

#include <QCoroTask>
#include <QNetworkReply>
#include <QPointer>
#include <vector>

namespace velora {

// The waits of one owner's callers for its replies. Each resumes from the event loop when
// woken; endAll() ends every wait at once (aborting its reply), as the owner must before its
// access manager goes, or the callers would wait forever.
class ReplyWaits {
public:
    ReplyWaits() = default;
    ReplyWaits(const ReplyWaits&) = delete;
    ReplyWaits& operator=(const ReplyWaits&) = delete;
    // Ends nothing: a caller resumed here could belong to an owner already gone.
    ~ReplyWaits() = default;

    // Waits for `wakeup`; endAll() aborts `reply` (when given) and ends the wait.
    QCoro::Task<void> wait(Wakeup& wakeup, QNetworkReply* reply = nullptr);
    // Waits until `reply` has finished, or endAll() has ended it.
    QCoro::Task<void> waitForFinished(QNetworkReply* reply);
    void endAll();

private:
    struct Pending {
        Wakeup* wakeup = nullptr;
        QPointer<QNetworkReply> reply;
    };
    std::vector<Pending> m_pending;
};

} // namespace velora
