/*
 * Defines the service's two logging categories; each logs info and above by default.
 */
#include "core/service_log.h"

namespace velora::dev {

Q_LOGGING_CATEGORY(lcService, "velora.devservice", QtInfoMsg)
Q_LOGGING_CATEGORY(lcOtp, "velora.devservice.otp", QtInfoMsg)

} // namespace velora::dev
