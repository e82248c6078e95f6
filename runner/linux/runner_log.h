#pragma once

#include <QLoggingCategory>

namespace velora {

// The host's diagnostics ("velora.runner.debug=true" in QT_LOGGING_RULES shows them).
Q_DECLARE_LOGGING_CATEGORY(lcRunner)

} // namespace velora
