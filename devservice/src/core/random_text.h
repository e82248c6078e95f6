#pragma once

#include <QByteArray>
#include <QString>

namespace velora::dev {

// Unpredictable values from the system's secure generator. Every result is URL-safe.
class RandomText {
public:
    static QByteArray bytes(int count);
    static QString uuid();
    static QString bearerToken();
    static QString numericCode(int digits);
    // A canonical decimal identifier that cannot be guessed from its neighbours.
    static QString decimalId();
};

} // namespace velora::dev
