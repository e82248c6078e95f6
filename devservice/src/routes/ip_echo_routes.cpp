/*
 * Answers GET /ip with the caller's address, giving IPv4-mapped IPv6 addresses in dotted IPv4
 * form.
 */
#include "routes/ip_echo_routes.h"

#include "http/router.h"

namespace velora::dev {

void IpEchoRoutes::registerRoutes(Router& router) {
    router.addOutsideApi(Router::Method::Get, QStringLiteral("/ip"), [](const ApiRequest& request) {
        const QHostAddress address = request.remoteAddress();
        bool isIpv4 = false;
        const quint32 ipv4 = address.toIPv4Address(&isIpv4);
        const QString text = isIpv4 ? QHostAddress(ipv4).toString() : address.toString();
        return Reply::plainText(text.toLatin1());
    });
}

} // namespace velora::dev
