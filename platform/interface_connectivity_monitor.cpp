/*
 * Derives connection kinds from a list of interface readings, and polls the reader on a timer,
 * emitting kindsChanged only when the derived list differs from the stored one. The reader is
 * injectable, so the kinds logic can run on fixed readings; the default reads Qt's interface list.
 */
#include "platform/interface_connectivity_monitor.h"

#include <algorithm>

namespace velora {

namespace {

bool talksThrough(const InterfaceReading& interface) {
    if (!interface.up || interface.type == QNetworkInterface::Loopback ||
        interface.type == QNetworkInterface::Virtual) {
        return false;
    }
    // An up interface whose only address is link-local, or which has no address, does not count.
    return std::any_of(interface.addresses.cbegin(), interface.addresses.cend(),
                       [](const QHostAddress& address) {
                           return !address.isLoopback() && !address.isLinkLocal();
                       });
}

ConnectionKind kindOf(QNetworkInterface::InterfaceType type) {
    switch (type) {
    case QNetworkInterface::Ethernet:
        return ConnectionKind::Ethernet;
    case QNetworkInterface::Wifi:
        return ConnectionKind::Wifi;
    case QNetworkInterface::Ieee80216:
        return ConnectionKind::Mobile;
    case QNetworkInterface::Ppp:
        return ConnectionKind::Vpn;
    default:
        return ConnectionKind::Other;
    }
}

} // namespace

InterfaceConnectivityMonitor::InterfaceConnectivityMonitor(Reader reader,
                                                           std::chrono::milliseconds interval,
                                                           QObject* parent)
    : ConnectivityMonitor(parent)
    , m_reader(std::move(reader))
    , m_kinds(kindsOf(m_reader())) {
    // Polled: Wine and some drivers never signal an address change, and a reading is cheap.
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &InterfaceConnectivityMonitor::readAgain);
    m_timer.start();
}

ConnectionKinds InterfaceConnectivityMonitor::kindsOf(const QList<InterfaceReading>& interfaces) {
    ConnectionKinds kinds;
    for (const InterfaceReading& interface : interfaces) {
        const ConnectionKind kind = kindOf(interface.type);
        // Each kind appears once, in order of first appearance: two Ethernet cards give one
        // Ethernet entry.
        if (talksThrough(interface) && !kinds.contains(kind)) {
            kinds.append(kind);
        }
    }
    if (kinds.isEmpty()) {
        // Only loopback or nothing up gives [None], never an empty list.
        kinds.append(ConnectionKind::None);
    }
    return kinds;
}

QList<InterfaceReading> InterfaceConnectivityMonitor::systemInterfaces() {
    QList<InterfaceReading> readings;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        InterfaceReading reading;
        reading.type = interface.type();
        // IsRunning is used rather than IsUp.
        reading.up = interface.flags().testFlag(QNetworkInterface::IsRunning);
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            reading.addresses.append(entry.ip());
        }
        readings.append(reading);
    }
    return readings;
}

void InterfaceConnectivityMonitor::readAgain() {
    ConnectionKinds kinds = kindsOf(m_reader());
    // QList comparison is element by element, so the same kinds in a new order also count as a
    // change.
    if (kinds != m_kinds) {
        m_kinds = std::move(kinds);
        Q_EMIT kindsChanged(m_kinds);
    }
}

} // namespace velora
