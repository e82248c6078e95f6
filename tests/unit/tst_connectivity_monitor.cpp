/*
 * Tests three ConnectivityMonitor implementations and the mapping rules behind them.
 * NetworkInformationMonitor::kindsFor turns a reachability and transport medium pair into
 * ConnectionKinds. InterfaceConnectivityMonitor::kindsOf does the same from interface readings,
 * and the monitor polls an injected reader on a timer, emitting kindsChanged only when the result
 * differs. SettableConnectivityMonitor emits on every setKinds call, even when the value repeats.
 * The system monitor is checked only for existing and reporting something, since its state depends
 * on the machine.
 */
#include "platform/connectivity_monitor.h"
#include "platform/interface_connectivity_monitor.h"
#include "platform/network_information_monitor.h"
#include "platform/settable_connectivity_monitor.h"

#include <QSignalSpy>
#include <QTest>

using namespace velora;
using Reachability = QNetworkInformation::Reachability;
using Medium = QNetworkInformation::TransportMedium;
using Interfaces = QList<InterfaceReading>;

namespace {

// Addresses are parsed by QHostAddress, so IPv4 and IPv6 text both work.
InterfaceReading interfaceOf(QNetworkInterface::InterfaceType type, bool up,
                             const QStringList& addresses) {
    InterfaceReading reading{type, up, {}};
    for (const QString& address : addresses) {
        reading.addresses.append(QHostAddress(address));
    }
    return reading;
}

// kCable and kCableOut differ only in the up flag, so the "cable out" row isolates that flag.
const InterfaceReading kLoopback =
    interfaceOf(QNetworkInterface::Loopback, true, {"127.0.0.1", "::1"});
const InterfaceReading kCable = interfaceOf(QNetworkInterface::Ethernet, true, {"192.0.2.2"});
const InterfaceReading kCableOut = interfaceOf(QNetworkInterface::Ethernet, false, {"192.0.2.2"});

} // namespace

class ConnectivityMonitorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void systemReportsAreMappedToKinds_data();
    void systemReportsAreMappedToKinds();
    void systemMonitorAlwaysExists();
    void settableMonitorAnnouncesEveryChange();
    void interfacesAreMappedToKinds_data();
    void interfacesAreMappedToKinds();
    void interfaceWatchAnnouncesALossAndTheReturn();
    void interfaceWatchIsQuietWhileNothingChanges();
};

// Disconnected maps to None even when a medium is reported. Local and Site reachability still
// count as a connection over their medium, and Bluetooth has its own kind.
void ConnectivityMonitorTest::systemReportsAreMappedToKinds_data() {
    QTest::addColumn<Reachability>("reachability");
    QTest::addColumn<Medium>("medium");
    QTest::addColumn<ConnectionKinds>("expected");
    QTest::newRow("disconnected") << Reachability::Disconnected << Medium::WiFi
                                  << ConnectionKinds{ConnectionKind::None};
    QTest::newRow("online over wi-fi")
        << Reachability::Online << Medium::WiFi << ConnectionKinds{ConnectionKind::Wifi};
    QTest::newRow("site over ethernet")
        << Reachability::Site << Medium::Ethernet << ConnectionKinds{ConnectionKind::Ethernet};
    QTest::newRow("local over cellular")
        << Reachability::Local << Medium::Cellular << ConnectionKinds{ConnectionKind::Mobile};
    QTest::newRow("online over bluetooth")
        << Reachability::Online << Medium::Bluetooth << ConnectionKinds{ConnectionKind::Bluetooth};
    QTest::newRow("online, medium unknown")
        << Reachability::Online << Medium::Unknown << ConnectionKinds{ConnectionKind::Other};
    // Not knowing is no loss.
    QTest::newRow("reachability unknown")
        << Reachability::Unknown << Medium::Unknown << ConnectionKinds{ConnectionKind::Other};
}

void ConnectivityMonitorTest::systemReportsAreMappedToKinds() {
    QFETCH(Reachability, reachability);
    QFETCH(Medium, medium);
    QFETCH(ConnectionKinds, expected);
    QCOMPARE(NetworkInformationMonitor::kindsFor(reachability, medium), expected);
}

// Only non-null and non-empty are checked, because the actual kinds depend on the host.
void ConnectivityMonitorTest::systemMonitorAlwaysExists() {
    // With or without NetworkManager on this machine there is a monitor, and it reports a state.
    const std::unique_ptr<ConnectivityMonitor> monitor = ConnectivityMonitor::createSystemMonitor();
    QVERIFY(monitor != nullptr);
    QVERIFY(!monitor->currentKinds().isEmpty());
}

// Setting None twice gives two signals, so this monitor does not suppress repeats, unlike the
// interface watch.
void ConnectivityMonitorTest::settableMonitorAnnouncesEveryChange() {
    SettableConnectivityMonitor monitor({ConnectionKind::Ethernet});
    QCOMPARE(monitor.currentKinds(), ConnectionKinds{ConnectionKind::Ethernet});
    QSignalSpy changes(&monitor, &ConnectivityMonitor::kindsChanged);
    monitor.setKinds({ConnectionKind::None});
    monitor.setKinds({ConnectionKind::None});
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).at(0).value<ConnectionKinds>(), ConnectionKinds{ConnectionKind::None});
    QCOMPARE(monitor.currentKinds(), ConnectionKinds{ConnectionKind::None});
}

// Down interfaces, loopback, virtual interfaces, and interfaces with no address or only link-local
// addresses (169.254/16, fe80::) all yield None. One global address is enough, even alongside a
// link-local one. Ieee80216 maps to Mobile, Ppp to Vpn and Unknown to Other, and duplicate
// interfaces contribute their kind once.
void ConnectivityMonitorTest::interfacesAreMappedToKinds_data() {
    using Type = QNetworkInterface::InterfaceType;
    QTest::addColumn<Interfaces>("interfaces");
    QTest::addColumn<ConnectionKinds>("expected");
    const ConnectionKinds none{ConnectionKind::None};
    QTest::newRow("no interfaces") << Interfaces{} << none;
    QTest::newRow("loopback only") << Interfaces{kLoopback} << none;
    QTest::newRow("cable in") << Interfaces{kLoopback, kCable}
                              << ConnectionKinds{ConnectionKind::Ethernet};
    QTest::newRow("cable out") << Interfaces{kLoopback, kCableOut} << none;
    QTest::newRow("wi-fi up, no address") << Interfaces{interfaceOf(Type::Wifi, true, {})} << none;
    // What a failed address assignment leaves.
    QTest::newRow("wi-fi, link-local only")
        << Interfaces{interfaceOf(Type::Wifi, true, {"169.254.7.9", "fe80::1"})} << none;
    QTest::newRow("wi-fi over IPv6")
        << Interfaces{interfaceOf(Type::Wifi, true, {"fe80::1", "2001:db8::5"})}
        << ConnectionKinds{ConnectionKind::Wifi};
    QTest::newRow("a tunnel rides on nothing")
        << Interfaces{interfaceOf(Type::Virtual, true, {"2001:0:53aa:64c::1"})} << none;
    QTest::newRow("mobile broadband")
        << Interfaces{interfaceOf(Type::Ieee80216, true, {"10.64.0.3"})}
        << ConnectionKinds{ConnectionKind::Mobile};
    QTest::newRow("dial-up or VPN") << Interfaces{interfaceOf(Type::Ppp, true, {"10.8.0.6"})}
                                    << ConnectionKinds{ConnectionKind::Vpn};
    QTest::newRow("two cables and wi-fi, each kind once")
        << Interfaces{kCable, interfaceOf(Type::Wifi, true, {"192.0.2.9"}), kCable}
        << ConnectionKinds{ConnectionKind::Ethernet, ConnectionKind::Wifi};
    QTest::newRow("an unknown kind counts")
        << Interfaces{interfaceOf(Type::Unknown, true, {"198.51.100.4"})}
        << ConnectionKinds{ConnectionKind::Other};
}

void ConnectivityMonitorTest::interfacesAreMappedToKinds() {
    QFETCH(Interfaces, interfaces);
    QFETCH(ConnectionKinds, expected);
    QCOMPARE(InterfaceConnectivityMonitor::kindsOf(interfaces), expected);
}

// The reader captures now by reference, so changing it alters what the next 5 ms poll sees.
// QTRY_COMPARE spins the event loop until the timer has fired. currentKinds is already Ethernet
// right after construction, before any poll.
void ConnectivityMonitorTest::interfaceWatchAnnouncesALossAndTheReturn() {
    Interfaces now{kLoopback, kCable};
    InterfaceConnectivityMonitor monitor([&now] { return now; }, std::chrono::milliseconds(5));
    QCOMPARE(monitor.currentKinds(), ConnectionKinds{ConnectionKind::Ethernet});
    QSignalSpy changes(&monitor, &ConnectivityMonitor::kindsChanged);

    now = {kLoopback, kCableOut};
    QTRY_COMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).at(0).value<ConnectionKinds>(), ConnectionKinds{ConnectionKind::None});
    QCOMPARE(monitor.currentKinds(), ConnectionKinds{ConnectionKind::None});

    now = {kLoopback, kCable};
    QTRY_COMPARE(changes.size(), 2);
    QCOMPARE(changes.at(1).at(0).value<ConnectionKinds>(),
             ConnectionKinds{ConnectionKind::Ethernet});
}

// The counter proves the reader ran more than five times with an unchanged result, and the spy
// confirms that no signal was emitted during those polls.
void ConnectivityMonitorTest::interfaceWatchIsQuietWhileNothingChanges() {
    int readings = 0;
    InterfaceConnectivityMonitor monitor(
        [&readings] {
            ++readings;
            return Interfaces{kCable};
        },
        std::chrono::milliseconds(5));
    QSignalSpy changes(&monitor, &ConnectivityMonitor::kindsChanged);
    QTRY_VERIFY(readings > 5);
    QCOMPARE(changes.size(), 0);
}

QTEST_GUILESS_MAIN(ConnectivityMonitorTest)
#include "tst_connectivity_monitor.moc"
