/*
 * observe skips text that is not a number and values not above the largest seen; after "4", next
 * returns "5".
 */
#include "core/id_sequence.h"

namespace velora::dev {

void IdSequence::observe(const QString& id) {
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    if (ok && value > m_last) {
        m_last = value;
    }
}

QString IdSequence::next() {
    return QString::number(++m_last);
}

} // namespace velora::dev
