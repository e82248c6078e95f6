/*
 * Turns any exception into text: an AppException's text form, otherwise what() read as UTF-8.
 */
#include "core/errors/app_exception.h"

namespace velora {

QString textFormOf(const std::exception& error) {
    if (const auto* app = dynamic_cast<const AppException*>(&error)) {
        return app->textForm();
    }
    return QString::fromUtf8(error.what());
}

QString textWithoutPrefix(const std::exception& error) {
    QString text = textFormOf(error);
    const QString prefix = QStringLiteral("Exception: ");
    // Only the first occurrence goes, wherever it stands: "Exception: Exception: x" becomes
    // "Exception: x".
    const qsizetype at = text.indexOf(prefix);
    if (at >= 0) {
        text.remove(at, prefix.size());
    }
    return text;
}

} // namespace velora
