/*
 * Builds an avatar from a user and their details: the picture by precedence, the upper-cased first
 * character of the e-mail, and a background chosen from the palette by hashing the e-mail.
 */
#include "presentation/widgets/letter_avatar.h"

namespace velora {

quint32 LetterAvatar::emailHash(const QString& email) {
    quint32 h = 0;
    for (const QChar unit : email) {
        h += unit.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    h &= 0x3FFFFFFFu;
    return h == 0 ? 1 : h;
}

LetterAvatar LetterAvatar::of(const User* user, const UserDetail* detail) {
    LetterAvatar avatar;
    // An empty profile picture falls through to the Google picture, and an empty one of those
    // leaves no picture.
    if (detail && !detail->profilePicture.isEmpty()) {
        avatar.picture = detail->profilePicture;
    } else if (user && user->googleAvatar && !user->googleAvatar->isEmpty()) {
        avatar.picture = *user->googleAvatar;
    }
    const bool hasEmail = user && !user->email.isEmpty();
    if (hasEmail) {
        const QString& email = user->email;
        // A character outside the basic plane takes two code units; keep them together.
        const int length = email.at(0).isHighSurrogate() && email.size() > 1 ? 2 : 1;
        avatar.letter = email.left(length).toUpper();
        avatar.background = kPalette.at(emailHash(email) % kPalette.size());
    } else {
        avatar.letter = QStringLiteral("?");
        avatar.background = kNoEmailColor;
    }
    return avatar;
}

} // namespace velora
