#pragma once

#include <QString>

namespace velora::dev {

// Hands out canonical decimal identifiers ("1", "2", ...) above every identifier seen so far.
class IdSequence {
public:
    void observe(const QString& id);
    QString next();

private:
    qint64 m_last = 0;
};

} // namespace velora::dev
