#pragma once

#include <QString>
#include <functional>

namespace velora {

// The machine's identity that every sign-in request carries.
struct DeviceInfo {
    QString computerName; // QSysInfo::machineHostName()
    QString productName;  // QSysInfo::prettyProductName()

    using Source = std::function<DeviceInfo()>;

    // The record from the installed source (the system by default). A source may throw.
    static DeviceInfo current();
    // Replaces the source (tests); an empty one restores the system's.
    static void setSource(Source source);
    // The record the operating system gives.
    static DeviceInfo fromSystem();

    bool operator==(const DeviceInfo&) const = default;
};

} // namespace velora
