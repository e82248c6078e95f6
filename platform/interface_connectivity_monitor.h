#pragma once

#include "platform/connectivity_monitor.h"

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QTimer>
#include <chrono>
#include <functional>

namespace velora {

// One network interface as the system lists it.
struct InterfaceReading {
    QNetworkInterface::InterfaceType type = QNetworkInterface::Unknown;
    bool up = false;
    QList<QHostAddress> addresses;
};

// The machine's connection read from its network interfaces, for systems where Qt has no
// network information backend (the Windows build of Qt lacks the Network List Manager one):
// the interfaces are read again every `interval` and a change of kinds is announced.
class InterfaceConnectivityMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    using Reader = std::function<QList<InterfaceReading>()>;
    static constexpr std::chrono::milliseconds kDefaultInterval{2000};

    explicit InterfaceConnectivityMonitor(Reader reader = systemInterfaces,
                                          std::chrono::milliseconds interval = kDefaultInterval,
                                          QObject* parent = nullptr);

    ConnectionKinds currentKinds() const override { return m_kinds; }

    // The kinds of the interfaces that are up with an address to talk through, in the order
    // listed, or None. Loopback and tunnels ride on no connection of their own; a link-local
    // address alone is what a failed address assignment leaves.
    static ConnectionKinds kindsOf(const QList<InterfaceReading>& interfaces);

    static QList<InterfaceReading> systemInterfaces();

private:
    void readAgain();

    Reader m_reader;
    ConnectionKinds m_kinds;
    QTimer m_timer;
};

} // namespace velora
