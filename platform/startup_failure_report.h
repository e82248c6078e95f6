#pragma once

#include <QString>

namespace velora {

// Says why start-up stopped: on the standard error, and on Windows also in a message box when
// nobody would see the standard error (no console, nothing redirected: started from the Start
// menu or the desktop).
void reportStartupFailure(const QString& reason);

} // namespace velora
