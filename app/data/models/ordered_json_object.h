#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <utility>

namespace velora {

// A JSON object that keeps its keys in the order they were inserted (QJsonObject sorts them).
// Used where the order of the keys is part of what is written.
class OrderedJsonObject {
public:
    using Entry = std::pair<QString, QJsonValue>;

    OrderedJsonObject() = default;
    OrderedJsonObject(std::initializer_list<Entry> entries)
        : m_entries(entries) {}

    // Appends the key, or replaces its value in place when it is already there.
    OrderedJsonObject& insert(const QString& key, const QJsonValue& value);

    const QList<Entry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // Compact JSON text, keys in order.
    QByteArray toJson() const;
    // The same object as a QJsonObject (its keys then sorted).
    QJsonObject toObject() const;

    bool operator==(const OrderedJsonObject&) const = default;

private:
    QList<Entry> m_entries;
};

} // namespace velora
