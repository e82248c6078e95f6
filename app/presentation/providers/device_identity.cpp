#include "presentation/providers/device_identity.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"

namespace velora {

DeviceIdentity::DeviceIdentity(std::unique_ptr<IpAddressLookup> ipLookup)
    : m_ipLookup(std::move(ipLookup)) {}

QCoro::Task<void> DeviceIdentity::lookUpIpAddress() {
    if (!m_ipLookup) {
        co_return;
    }
    m_ipLookUp.begin();
    m_ipAddress = co_await m_ipLookup->lookUp();
    if (m_ipAddress) {
        m_ipLookUp.succeed();
    } else {
        m_ipLookUp.fail(kUnknownText);
    }
}

void DeviceIdentity::lookUpDevice() {
    try {
        m_deviceInfo = DeviceInfo::current();
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote()
            << QStringLiteral("Error getting device ID: ") + textFormOf(error);
        m_deviceInfo.reset();
    }
}

QCoro::Task<MachineIdentity> DeviceIdentity::require() {
    if (!m_deviceInfo) {
        lookUpDevice();
    }
    if (!m_ipAddress) {
        qCInfo(lcAuth) << "The IP address is still unknown; looking it up again before signing in.";
        co_await lookUpIpAddress();
    }
    if (!isKnown()) {
        throw AppException(kUnknownText);
    }
    co_return MachineIdentity{m_deviceInfo->computerName, m_deviceInfo->productName, *m_ipAddress};
}

} // namespace velora
