/*
 * Unequal lengths return at once; for equal lengths the XOR of every byte pair is ORed together,
 * so the loop always runs to the end.
 */
#include "core/constant_time.h"

namespace velora::dev {

bool constantTimeEquals(const QByteArray& left, const QByteArray& right) {
    if (left.size() != right.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < left.size(); ++i) {
        difference |= static_cast<unsigned char>(left[i] ^ right[i]);
    }
    return difference == 0;
}

} // namespace velora::dev
