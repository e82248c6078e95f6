#pragma once

#include <QLoggingCategory>

namespace velora {

// The platform layer's diagnostics ("velora.platform.debug=true" in QT_LOGGING_RULES).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace velora
