#pragma once

#include <QColor>

namespace velora::FieldColors {

// The colours of a form field: its label, its border at rest and with focus, and its error.
inline const QColor kLabel{0xFF9E9E9E};
inline const QColor kBorder{0xFFBDBDBD};
inline const QColor kFocusBorder{0xFF366CF6};
inline const QColor kError{0xFFB71C1C};

} // namespace velora::FieldColors
