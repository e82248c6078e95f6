#pragma once

#include <QString>

namespace velora {

// The family every text of the module is set in. Core code names it here; screens go
// through AppFonts::family(), which loads its files.
inline QString appFontFamily() {
    return QStringLiteral("PlusJakartaSans");
}

} // namespace velora
