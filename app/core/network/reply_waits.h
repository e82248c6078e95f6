#pragma once

#include "core/async/wakeup.h"

#include <QCoroTask>
#include <QFuture>
#include <QNetworkReply>
#include <QPointer>
#include <memory>
#include <vector>

namespace velora {

// The waits of one owner's callers for its replies and for the decoding of their bodies. Each
// resumes from the event loop when woken; endAll() ends every wait at once (aborting its
// reply), as the owner must before its access manager goes, or the callers would wait forever.
// A wait may outlive this object (a decode still ends after its owner is gone): it then only
// resumes its caller, who must tell by its own guard that the owner went.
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
    // Waits until `work` has finished, or endAll() has ended the wait (the work itself runs on).
    QCoro::Task<void> waitForWork(QFuture<void> work);
    void endAll();

private:
    struct Pending {
        Wakeup* wakeup = nullptr;
        QPointer<QNetworkReply> reply;
    };
    // Shared with the waits under way, which take themselves out of it as they resume.
    std::shared_ptr<std::vector<Pending>> m_pending = std::make_shared<std::vector<Pending>>();
};

} // namespace velora
