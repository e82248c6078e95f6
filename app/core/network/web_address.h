#pragma once

#include <QUrl>

namespace velora {

// Addresses the program fetches or plays from outside input (pictures, videos of a page): only
// http and https with a host, so a page can never make the program open a local file.
class WebAddress {
public:
    static bool isFetchable(const QUrl& address);
};

} // namespace velora
