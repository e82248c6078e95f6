/*
 * Turns one identifier into a single percent-encoded path segment, so "a/b" becomes "a%2Fb"; "."
 * and ".." are refused first.
 */
#include "data/repositories/path_segment.h"

#include "core/errors/app_exception.h"

#include <QUrl>

namespace velora {

QString pathSegment(const QString& identifier) {
    if (identifier == QLatin1String(".") || identifier == QLatin1String("..")) {
        throw AppException(QStringLiteral("Identitas tidak valid: ") + identifier);
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

} // namespace velora
