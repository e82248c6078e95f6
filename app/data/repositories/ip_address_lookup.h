#pragma once

#include "core/network/reply_waits.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QString>
#include <chrono>
#include <optional>

namespace velora {

// The machine's public IP address from the IP-echo service: one plain GET outside the shared
// client (none of its headers).
class IpAddressLookup {
public:
    // The address of the configured IP-echo service (AppConfig::current().ipEchoUrl).
    // How long the echo service may take to take the request, and then to answer it, before
    // the address is left unknown: the splash waits on it, so the wait must end.
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{15000};

    IpAddressLookup();
    explicit IpAddressLookup(QString echoUrl,
                             std::chrono::milliseconds timeLimit = kDefaultTimeLimit);
    // Ends a lookup under way: its caller gets no address. The owner lets the lookup go while
    // the caller can still be resumed.
    ~IpAddressLookup();

    // The body of a status-200 reply, unchanged; none for any other status, a failure or a
    // reply that does not come within the time limit (the failure is logged). Never fails.
    QCoro::Task<std::optional<QString>> lookUp();

private:
    QString m_echoUrl;
    std::chrono::milliseconds m_timeLimit;
    QNetworkAccessManager m_network;
    // Ended (by the destructor) before the access manager goes.
    ReplyWaits m_waits;
};

} // namespace velora
