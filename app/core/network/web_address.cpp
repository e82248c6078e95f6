/*
 * Accepts an address only when it is valid, has a host, and its scheme in any letter case is http
 * or https.
 */
#include "core/network/web_address.h"

namespace velora {

bool WebAddress::isFetchable(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace velora
