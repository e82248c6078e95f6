/*
 * Declares lcEngine, the category the engine's sources log warnings and frame traces to.
 */
#pragma once

#include <QLoggingCategory>

namespace velora::engine {

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

} // namespace velora::engine
