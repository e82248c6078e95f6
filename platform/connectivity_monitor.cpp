#include "platform/connectivity_monitor.h"

#include "platform/interface_connectivity_monitor.h"
#include "platform/network_information_monitor.h"
#include "platform/platform_log.h"
#include "platform/settable_connectivity_monitor.h"

#include <QDebug>

namespace velora {

std::unique_ptr<ConnectivityMonitor> ConnectivityMonitor::createSystemMonitor() {
    if (std::unique_ptr<NetworkInformationMonitor> system = NetworkInformationMonitor::create()) {
        return system;
    }
#ifdef _WIN32
    // Our Qt for Windows has no Network List Manager backend: the interfaces tell instead.
    return std::make_unique<InterfaceConnectivityMonitor>();
#else
    qCInfo(lcPlatform)
        << "No network information backend is available; connection losses go unnoticed.";
    return std::make_unique<SettableConnectivityMonitor>(ConnectionKinds{ConnectionKind::Other});
#endif
}

} // namespace velora
