#pragma once

#include "platform/connectivity_monitor.h"

namespace velora {

// A monitor that reports what it is told: the source tests drive, and the stand-in when the
// machine offers no monitor.
class SettableConnectivityMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    explicit SettableConnectivityMonitor(ConnectionKinds initial = {ConnectionKind::Wifi},
                                         QObject* parent = nullptr);

    ConnectionKinds currentKinds() const override { return m_kinds; }
    // Records the new kinds and announces them (also when they did not change, as the
    // system reports repeated states).
    void setKinds(const ConnectionKinds& kinds);

private:
    ConnectionKinds m_kinds;
};

} // namespace velora
