/*
 * Checks identifiers one character at a time. A canonical decimal has 1 to 18 ASCII digits and no
 * leading zero, so it always fits in a qint64. URL-safe text is non-empty and holds only ASCII
 * letters, digits and "-".
 */
#include "core/identifier_rules.h"

namespace velora::dev {

bool isCanonicalDecimal(const QString& text) {
    if (text.isEmpty() || text.size() > 18 || text.front() == u'0') {
        return false;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

bool isUrlSafe(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        const bool letterOrDigit =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!letterOrDigit && c != u'-') {
            return false;
        }
    }
    return true;
}

} // namespace velora::dev
