#pragma once

#include "platform/connectivity_monitor.h"

#include <QNetworkInformation>
#include <memory>

namespace velora {

// The machine's connection as Qt's network information reports it.
class NetworkInformationMonitor : public ConnectivityMonitor {
    Q_OBJECT
public:
    // None when no backend with reachability can be loaded.
    static std::unique_ptr<NetworkInformationMonitor> create();

    ConnectionKinds currentKinds() const override;

    // The kinds for a reachability and transport medium.
    static ConnectionKinds kindsFor(QNetworkInformation::Reachability reachability,
                                    QNetworkInformation::TransportMedium medium);

private:
    explicit NetworkInformationMonitor(QNetworkInformation* information);

    QNetworkInformation* m_information; // owned by Qt, lives until the process ends
};

} // namespace velora
