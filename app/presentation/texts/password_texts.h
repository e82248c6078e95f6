#pragma once

#include <QString>

namespace velora::PasswordTexts {

// The password-field refusals shared by sign-up, password reset and password change.
inline QString tooShort() {
    return QStringLiteral("Password minimal 6 karakter");
}
inline QString mismatch() {
    return QStringLiteral("Password tidak cocok");
}

} // namespace velora::PasswordTexts
