#pragma once

#include "domain/entities/user.h"
#include "domain/entities/user_detail.h"

#include <QColor>
#include <QString>
#include <array>
#include <optional>

namespace velora {

// What an account's avatar circle shows: the profile picture, else the linked Google picture,
// else the capital first letter of the e-mail; always on a colour picked from the e-mail.
struct LetterAvatar {
    // Material 500 shades: red, green, blue, orange, purple, teal, pink, indigo.
    static inline const std::array<QColor, 8> kPalette{
        QColor(0xFFF44336), QColor(0xFF4CAF50), QColor(0xFF2196F3), QColor(0xFFFF9800),
        QColor(0xFF9C27B0), QColor(0xFF009688), QColor(0xFFE91E63), QColor(0xFF3F51B5)};
    static inline const QColor kNoEmailColor = QColor(0xFF9E9E9E);

    std::optional<QString> picture;
    QString letter; // drawn only when there is no picture
    QColor background;

    // Jenkins' one-at-a-time hash over the UTF-16 code units, kept to 30 bits, never 0.
    static quint32 emailHash(const QString& email);

    // `user` null: nobody signed in; `detail` null: profile details not loaded.
    static LetterAvatar of(const User* user, const UserDetail* detail);
};

} // namespace velora
