#pragma once

#include <QLoggingCategory>

namespace velora::dev {

// Request lines and service events. Bodies and headers are never logged: they carry secrets.
Q_DECLARE_LOGGING_CATEGORY(lcService)
// Development one-time codes: this log is the service's only way of "sending" them.
Q_DECLARE_LOGGING_CATEGORY(lcOtp)

} // namespace velora::dev
