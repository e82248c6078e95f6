/*
 * Hashes passwords with PBKDF2-HMAC-SHA256 and checks them against the encoded string. hash draws
 * a random salt, derives a key and joins scheme, iterations, salt and key with '$'. verify and
 * isWellFormed both go through decode, which refuses any string not in exactly that shape.
 */
#include "accounts/password_hasher.h"

#include "core/constant_time.h"
#include "core/random_text.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QStringList>

#include <optional>

namespace velora::dev {

namespace {

const QString kScheme = QStringLiteral("pbkdf2_sha256");
constexpr int kSaltBytes = 16;
// A 32-byte key encodes to 44 base64 characters, and decode refuses any other decoded key length.
constexpr int kKeyBytes = 32;
// Bounds the work a stored value can demand.
constexpr int kMaxIterations = 1000000;

struct EncodedHash {
    int iterations;
    QByteArray salt;
    QByteArray key;
};

// For example, pbkdf2_sha256$50000$<salt>$<key> splits into four parts. decode returns nullopt for
// any of these: an extra '$', an iteration count of 0 or 1000001, invalid base64, an empty salt,
// or a key that is not 32 bytes.
std::optional<EncodedHash> decode(const QString& encoded) {
    const QStringList parts = encoded.split(u'$');
    if (parts.size() != 4 || parts.at(0) != kScheme) {
        return std::nullopt;
    }
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations) {
        return std::nullopt;
    }
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes) {
        return std::nullopt;
    }
    return EncodedHash{iterations, salt.decoded, key.decoded};
}

// The password is hashed as UTF-8 bytes, so the same text, salt and count always give the same
// key.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyBytes);
}

} // namespace

QString PasswordHasher::hash(const QString& password, int iterations) {
    const QByteArray salt = RandomText::bytes(kSaltBytes);
    const QByteArray key = derive(password, salt, iterations);
    return QStringList{kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(key.toBase64())}
        .join(u'$');
}

// A malformed stored string simply fails the check rather than raising an error. The key derived
// from the stored salt and iterations is compared with the stored key through constantTimeEquals.
bool PasswordHasher::verify(const QString& password, const QString& encoded) {
    const std::optional<EncodedHash> stored = decode(encoded);
    if (!stored) {
        return false;
    }
    return constantTimeEquals(derive(password, stored->salt, stored->iterations), stored->key);
}

bool PasswordHasher::isWellFormed(const QString& encoded) {
    return decode(encoded).has_value();
}

} // namespace velora::dev
