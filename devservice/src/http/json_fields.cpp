/*
 * Reads string fields from a JSON object and treats null the same as a missing key.
 */
#include "http/json_fields.h"

#include "http/api_error.h"

namespace velora::dev {

JsonFields::JsonFields(QJsonObject object)
    : m_object(std::move(object)) {}

QString JsonFields::requireString(const QString& key) const {
    const QJsonValue value = m_object.value(key);
    // Null counts as missing, so {"name": null} gets the required-field error rather than the type
    // error.
    if (value.isUndefined() || value.isNull()) {
        throw ApiError(422, QStringLiteral("The field \"%1\" is required.").arg(key));
    }
    if (!value.isString()) {
        throw ApiError(422, QStringLiteral("The field \"%1\" must be a string.").arg(key));
    }
    return value.toString();
}

QString JsonFields::optionalString(const QString& key, const QString& fallback) const {
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull()) {
        return fallback;
    }
    // A present field of another type, such as a number, is refused rather than replaced by the
    // fallback.
    if (!value.isString()) {
        throw ApiError(422, QStringLiteral("The field \"%1\" must be a string.").arg(key));
    }
    return value.toString();
}

} // namespace velora::dev
