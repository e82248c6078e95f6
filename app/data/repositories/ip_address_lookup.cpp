/*
 * Fetches the public IP address with one GET on a private QNetworkAccessManager, bounded by a
 * ReplyTimeoutGuard and awaited through ReplyWaits. A reply with an HTTP status decides the result
 * by that status alone. Without one, the timeout or the network error is logged and no address is
 * returned.
 */
#include "data/repositories/ip_address_lookup.h"

#include "core/config/app_config.h"
#include "core/diagnostics/log_categories.h"
#include "core/network/reply_timeout_guard.h"

#include <QDebug>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>

namespace velora {

IpAddressLookup::IpAddressLookup()
    : IpAddressLookup(AppConfig::current().ipEchoUrl) {}

IpAddressLookup::IpAddressLookup(QString echoUrl, std::chrono::milliseconds timeLimit)
    : m_echoUrl(std::move(echoUrl))
    , m_timeLimit(timeLimit) {}

IpAddressLookup::~IpAddressLookup() {
    // Ends any wait under way while the access manager still exists, since members are destroyed
    // only after this body runs.
    m_waits.endAll();
}

QCoro::Task<std::optional<QString>> IpAddressLookup::lookUp() {
    const QNetworkRequest request{QUrl(m_echoUrl)};
    // The reply is owned here and deleted when the coroutine ends.
    std::unique_ptr<QNetworkReply> reply(m_network.get(request));
    const ReplyTimeoutGuard guard(reply.get(), m_timeLimit, m_timeLimit);
    co_await m_waits.waitForFinished(reply.get());

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        // Only a 200 carries the address; any other status leaves it unknown.
        if (status.toInt() == 200) {
            co_return QString::fromUtf8(reply->readAll());
        }
        co_return std::nullopt;
    }
    if (guard.expired()) {
        qCWarning(lcNetwork).noquote()
            << "Error saat mendapatkan alamat IP: tidak ada jawaban dalam" << m_timeLimit.count()
            << "ms";
        co_return std::nullopt;
    }
    qCWarning(lcNetwork).noquote()
        << QStringLiteral("Error saat mendapatkan alamat IP: ") + reply->errorString();
    co_return std::nullopt;
}

} // namespace velora
