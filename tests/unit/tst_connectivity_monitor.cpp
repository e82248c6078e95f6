#include "platform/connectivity_monitor.h"
#include "platform/network_information_monitor.h"
#include "platform/settable_connectivity_monitor.h"

#include <QSignalSpy>
#include <QTest>

using namespace velora;
using Reachability = QNetworkInformation::Reachability;
using Medium = QNetworkInformation::TransportMedium;

class ConnectivityMonitorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void systemReportsAreMappedToKinds_data();
    void systemReportsAreMappedToKinds();
    void systemMonitorAlwaysExists();
    void settableMonitorAnnouncesEveryChange();
};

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

void ConnectivityMonitorTest::systemMonitorAlwaysExists() {
    // With or without NetworkManager on this machine there is a monitor, and it reports a state.
    const std::unique_ptr<ConnectivityMonitor> monitor = ConnectivityMonitor::createSystemMonitor();
    QVERIFY(monitor != nullptr);
    QVERIFY(!monitor->currentKinds().isEmpty());
}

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

QTEST_GUILESS_MAIN(ConnectivityMonitorTest)
#include "tst_connectivity_monitor.moc"
