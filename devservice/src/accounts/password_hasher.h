#pragma once

#include <QString>

namespace velora::dev {

// Passwords are kept only as PBKDF2-HMAC-SHA256 with a random salt per password, encoded as
// "pbkdf2_sha256$<iterations>$<salt, base64>$<key, base64>".
class PasswordHasher {
public:
    static constexpr int kDefaultIterations = 50000;

    static QString hash(const QString& password, int iterations = kDefaultIterations);
    static bool verify(const QString& password, const QString& encoded);
    static bool isWellFormed(const QString& encoded);
};

} // namespace velora::dev
