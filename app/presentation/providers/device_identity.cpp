/*
 * Keeps the machine's IP address in a load job and its device information in a plain field, and
 * combines them for a sign-in request. The public look-up and require() share lookUpAddress, which
 * reports whether this object still exists after its await. require() looks up only what is
 * missing and throws when either part stays unknown.
 */
#include "presentation/providers/device_identity.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"

namespace velora {

DeviceIdentity::DeviceIdentity(std::unique_ptr<IpAddressLookup> ipLookup)
    : m_ipLookup(std::move(ipLookup))
    , m_ipAddress(*this, nullptr) {}

QCoro::Task<void> DeviceIdentity::lookUpIpAddress() {
    QCoro::Task<bool> lookingUp = lookUpAddress();
    co_await std::move(lookingUp);
}

QCoro::Task<bool> DeviceIdentity::lookUpAddress() {
    // Once endLookUps has dropped the lookup, nothing runs and the object counts as still present.
    if (!m_ipLookup) {
        co_return true;
    }
    LoadRun run = m_ipAddress.begin();
    QCoro::Task<std::optional<QString>> lookUp = m_ipLookup->lookUp();
    std::optional<QString> address = co_await std::move(lookUp);
    if (run.isOrphaned()) {
        co_return false;
    }
    if (address) {
        m_ipAddress.succeed(run, std::move(address));
    } else {
        m_ipAddress.fail(run, kUnknownText);
    }
    co_return true;
}

void DeviceIdentity::lookUpDevice() {
    std::optional<DeviceInfo> found;
    try {
        found = DeviceInfo::current();
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote()
            << QStringLiteral("Error getting device ID: ") + textFormOf(error);
    }
    // Listeners are told only of a change. A failed look-up stores nullopt, so device information
    // known before becomes unknown.
    if (found != m_deviceInfo) {
        m_deviceInfo = std::move(found);
        notifyListeners();
    }
}

QCoro::Task<MachineIdentity> DeviceIdentity::require() {
    if (!m_deviceInfo) {
        lookUpDevice();
    }
    if (!ipAddress()) {
        qCInfo(lcAuth) << "The IP address is still unknown; looking it up again before signing in.";
        QCoro::Task<bool> lookingUp = lookUpAddress();
        if (!co_await std::move(lookingUp)) {
            throw AppException(kUnknownText); // gone meanwhile
        }
    }
    if (!isKnown()) {
        throw AppException(kUnknownText);
    }
    co_return MachineIdentity{m_deviceInfo->computerName, m_deviceInfo->productName, *ipAddress()};
}

} // namespace velora
