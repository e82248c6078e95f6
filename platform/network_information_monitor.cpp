/*
 * Turns Qt's network information into connection kinds and announces them again whenever
 * reachability or the transport medium changes. create() returns a monitor only when its backend
 * reports reachability. The medium is used only when the backend also supports it.
 */
#include "platform/network_information_monitor.h"

namespace velora {

std::unique_ptr<NetworkInformationMonitor> NetworkInformationMonitor::create() {
    // The default backend comes first; only if it fails to load is any backend with reachability
    // tried.
    if (!QNetworkInformation::loadDefaultBackend() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return nullptr;
    }
    // Loading can succeed yet leave a backend without reachability, which also means no monitor.
    QNetworkInformation* information = QNetworkInformation::instance();
    if (information == nullptr ||
        !information->supports(QNetworkInformation::Feature::Reachability)) {
        return nullptr;
    }
    return std::unique_ptr<NetworkInformationMonitor>(new NetworkInformationMonitor(information));
}

NetworkInformationMonitor::NetworkInformationMonitor(QNetworkInformation* information)
    : m_information(information) {
    // Both signals re-read both values, so each announcement carries the whole current state.
    const auto announce = [this] { Q_EMIT kindsChanged(currentKinds()); };
    connect(information, &QNetworkInformation::reachabilityChanged, this, announce);
    connect(information, &QNetworkInformation::transportMediumChanged, this, announce);
}

ConnectionKinds NetworkInformationMonitor::currentKinds() const {
    const auto medium = m_information->supports(QNetworkInformation::Feature::TransportMedium)
                            ? m_information->transportMedium()
                            : QNetworkInformation::TransportMedium::Unknown;
    return kindsFor(m_information->reachability(), medium);
}

ConnectionKinds NetworkInformationMonitor::kindsFor(QNetworkInformation::Reachability reachability,
                                                    QNetworkInformation::TransportMedium medium) {
    using Reachability = QNetworkInformation::Reachability;
    using Medium = QNetworkInformation::TransportMedium;
    // Only an explicit disconnect gives None. Online with WiFi gives Wifi; any other reachability
    // with an unknown medium gives Other.
    if (reachability == Reachability::Disconnected) {
        return {ConnectionKind::None};
    }
    // An unknown reachability is no proof of a loss: count it as connected.
    switch (medium) {
    case Medium::Ethernet:
        return {ConnectionKind::Ethernet};
    case Medium::WiFi:
        return {ConnectionKind::Wifi};
    case Medium::Cellular:
        return {ConnectionKind::Mobile};
    case Medium::Bluetooth:
        return {ConnectionKind::Bluetooth};
    case Medium::Unknown:
        break;
    }
    return {ConnectionKind::Other};
}

} // namespace velora
