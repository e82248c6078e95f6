#include "engine_log.h"

namespace velora::engine {

// Warnings (why a start failed) always show; the frame trace is opt-in through QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcEngine, "velora.engine", QtInfoMsg)

} // namespace velora::engine
