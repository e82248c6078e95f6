/*
 * Bytes, digits and identifiers are drawn from QRandomGenerator::system(), and uuids come from
 * QUuid. bearerToken encodes 32 random bytes as unpadded base64url, which is 43 characters.
 */
#include "core/random_text.h"

#include <QRandomGenerator>
#include <QUuid>

namespace velora::dev {

QByteArray RandomText::bytes(int count) {
    QByteArray out(count, Qt::Uninitialized);
    auto* generator = QRandomGenerator::system();
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<char>(generator->bounded(256));
    }
    return out;
}

QString RandomText::uuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString RandomText::bearerToken() {
    return QString::fromLatin1(
        bytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString RandomText::numericCode(int digits) {
    QString code;
    code.reserve(digits);
    auto* generator = QRandomGenerator::system();
    for (int i = 0; i < digits; ++i) {
        code.append(QChar(u'0' + generator->bounded(10)));
    }
    return code;
}

QString RandomText::decimalId() {
    // Fifteen digits stay below 2^53, so readers that hold numbers as doubles agree.
    auto* generator = QRandomGenerator::system();
    // The first digit is drawn from 1 to 9, so there is no leading zero; the result is 15 digits,
    // from 100000000000000 to 999999999999999.
    return QString::number(generator->bounded(1, 10)) + numericCode(14);
}

} // namespace velora::dev
