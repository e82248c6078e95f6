#include "runner_log.h"

namespace velora {

// Debug and info messages stay off unless the logging rules turn them on.
Q_LOGGING_CATEGORY(lcRunner, "velora.runner", QtWarningMsg)

} // namespace velora
