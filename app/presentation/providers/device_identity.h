#pragma once

#include "core/ui/change_notifier.h"
#include "data/repositories/ip_address_lookup.h"
#include "platform/device_info.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace velora {

// What every sign-in request says about the machine it comes from.
struct MachineIdentity {
    QString computerName;
    QString productName;
    QString ipAddress;
};

// The machine's identity: its public IP address (from the IP-echo service) and its device
// information. Looked up at start; a sign-in that finds either unknown looks it up again, so an
// outage at start does not stay until the next start.
class DeviceIdentity : public ChangeNotifier {
    Q_OBJECT
public:
    // Why a sign-in step cannot start.
    static inline const QString kUnknownText =
        QStringLiteral("Alamat IP atau informasi perangkat belum diketahui. Periksa koneksi "
                       "internet Anda, lalu coba lagi.");

    explicit DeviceIdentity(std::unique_ptr<IpAddressLookup> ipLookup);

    const std::optional<QString>& ipAddress() const { return m_ipAddress.value(); }
    const std::optional<DeviceInfo>& deviceInfo() const { return m_deviceInfo; }
    // Whether the IP address is being looked up; its error says the address is still unknown.
    const LoadState& ipLookUp() const { return m_ipAddress.state(); }

    // Neither fails; what cannot be found stays unknown.
    QCoro::Task<void> lookUpIpAddress();
    void lookUpDevice();
    // The identity for a sign-in request, after looking up again what is still unknown (each
    // look-up within its own time limit). Fails with kUnknownText when it stays unknown.
    QCoro::Task<MachineIdentity> require();
    // Ends a look-up under way (its caller resumes with the address unknown) while the owner's
    // other fields still exist.
    void endLookUps() { m_ipLookup.reset(); }

private:
    // False when this object went away during the look-up.
    QCoro::Task<bool> lookUpAddress();
    bool isKnown() const { return ipAddress().has_value() && m_deviceInfo.has_value(); }

    std::unique_ptr<IpAddressLookup> m_ipLookup;
    LoadJob<std::optional<QString>> m_ipAddress;
    std::optional<DeviceInfo> m_deviceInfo;
};

} // namespace velora
