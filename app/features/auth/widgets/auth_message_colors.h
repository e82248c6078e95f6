#pragma once

#include <QColor>

namespace velora {

// Red of failure messages on the sign-in pages.
inline QColor authErrorColor() {
    return QColor(0xFFF44336);
}

} // namespace velora
