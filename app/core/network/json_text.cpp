/*
 * Writes a JSON value as compact text, with scalars unwrapped from the array QJsonDocument
 * requires.
 */
#include "core/network/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray compactJsonText(const QJsonValue& value) {
    if (value.isObject()) {
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }
    if (value.isArray()) {
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    }
    if (value.isUndefined()) {
        return {};
    }
    // For example, 5 becomes "[5]", and mid(1, 1) returns "5".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}
