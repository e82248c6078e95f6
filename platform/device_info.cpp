/*
 * Supplies DeviceInfo from a process-wide replaceable source; current() calls it when set and
 * reads the system otherwise.
 */
#include "platform/device_info.h"

#include <QSysInfo>

namespace velora {

namespace {
DeviceInfo::Source& installedSource() {
    // A function-local static, created on first use.
    static DeviceInfo::Source source;
    return source;
}
} // namespace

DeviceInfo DeviceInfo::current() {
    const Source& source = installedSource();
    return source ? source() : fromSystem();
}

void DeviceInfo::setSource(Source source) {
    installedSource() = std::move(source);
}

DeviceInfo DeviceInfo::fromSystem() {
    return DeviceInfo{QSysInfo::machineHostName(), QSysInfo::prettyProductName()};
}

} // namespace velora
