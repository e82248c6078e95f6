#pragma once

#include <QList>
#include <QObject>
#include <memory>

namespace velora {

// How the machine is connected; None means no connection at all.
enum class ConnectionKind { None, Wifi, Ethernet, Mobile, Bluetooth, Vpn, Other };
using ConnectionKinds = QList<ConnectionKind>;

// The machine's network connection: the kinds in use now and a signal whenever they change.
// Changes arrive on the thread the monitor lives on, in order.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual ConnectionKinds currentKinds() const = 0;

    // This machine's monitor. Without a usable system backend (no NetworkManager, say) it is,
    // on Windows, one that reads the network interfaces; elsewhere one that always reports a
    // connection, so nothing ever claims the machine is offline.
    static std::unique_ptr<ConnectivityMonitor> createSystemMonitor();

Q_SIGNALS:
    void kindsChanged(const velora::ConnectionKinds& kinds);
};

} // namespace velora
