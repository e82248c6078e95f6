/*
 * Keeps JSON keys in insertion order and writes them as compact JSON, handing each key and value
 * to QJsonDocument so that quoting and escaping follow Qt's rules.
 */
#include "data/models/ordered_json_object.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velora {

namespace {

// Compact JSON of any value, scalars included (QJsonDocument only writes objects and arrays).
QByteArray jsonText(const QJsonValue& value) {
    if (value.isObject()) {
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }
    if (value.isArray()) {
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    }
    const QJsonValue written = value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
    // QJsonDocument holds only objects and arrays, so a scalar is wrapped in a one-element array
    // and the brackets are cut off: "a" gives ["a"] and then "a". An undefined value is written as
    // null.
    const QByteArray wrapped = QJsonDocument(QJsonArray{written}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const QJsonValue& value) {
    // This is a linear scan, and replacing an existing key keeps its original position.
    for (Entry& entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return *this;
        }
    }
    m_entries.append({key, value});
    return *this;
}

QByteArray OrderedJsonObject::toJson() const {
    QByteArray text = "{";
    bool first = true;
    for (const Entry& entry : m_entries) {
        if (!first) {
            text += ',';
        }
        first = false;
        text += jsonText(QJsonValue(entry.first));
        text += ':';
        text += jsonText(entry.second);
    }
    text += '}';
    return text;
}

QJsonObject OrderedJsonObject::toObject() const {
    QJsonObject object;
    for (const Entry& entry : m_entries) {
        object.insert(entry.first, entry.second);
    }
    return object;
}

} // namespace velora
