#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

namespace velora {

// The key or keys a field is read from. With several keys the first one whose value is present
// and not null wins (lower-camel first, then snake case); a later key is not consulted when an
// earlier one holds a value of the wrong type.
class JsonKeys {
public:
    JsonKeys(const char* key)
        : m_keys{QString::fromLatin1(key)} {}
    JsonKeys(std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            m_keys.append(QString::fromLatin1(key));
        }
    }
    const QStringList& names() const { return m_keys; }
    // How the keys appear in a failure message: "userId"/"user_id".
    QString describe() const;

private:
    QStringList m_keys;
};

// Reads the fields of one JSON record by the shared reading rules. Every failure raises
// RecordReadError naming the record and the key.
class JsonReader {
public:
    JsonReader(QJsonObject object, QString recordName);

    const QJsonObject& object() const { return m_object; }

    // The value of the first key that is present and not null; undefined when none is.
    QJsonValue value(const JsonKeys& keys) const;
    bool has(const JsonKeys& keys) const { return !value(keys).isUndefined(); }

    // A JSON string.
    QString requireString(const JsonKeys& keys) const;
    QString stringOr(const JsonKeys& keys, const QString& fallback) const;
    std::optional<QString> optionalString(const JsonKeys& keys) const;

    // Any JSON value converted to its text form (see textOf).
    QString requireText(const JsonKeys& keys) const;
    QString textOr(const JsonKeys& keys, const QString& fallback) const;
    std::optional<QString> optionalText(const JsonKeys& keys) const;

    // A JSON boolean.
    bool requireBool(const JsonKeys& keys) const;
    bool boolOr(const JsonKeys& keys, bool fallback) const;

    // A JSON number that is a whole number.
    qint64 requireInteger(const JsonKeys& keys) const;
    std::optional<qint64> optionalInteger(const JsonKeys& keys) const;
    // Any JSON value whose text form is a decimal whole number (17 or "17"); a missing key,
    // null or another text fails.
    qint64 requireIntegerText(const JsonKeys& keys) const;

    // A JSON string holding a decimal whole number; anything else fails.
    qint64 requireDecimalString(const JsonKeys& keys) const;
    // A JSON string ("" when missing or null) parsed as a decimal whole number, 0 when it is
    // not one; a value of another JSON type fails.
    qint64 decimalStringOrZero(const JsonKeys& keys) const;
    // The value's text form, whatever its type ("" when missing or null), parsed as a decimal
    // whole number; 0 when it is not one. Never fails.
    qint64 decimalTextOrZero(const JsonKeys& keys) const;

    // An ISO-8601 JSON string; missing, null or unparsable fails.
    QDateTime strictDateTime(const JsonKeys& keys) const;
    // An ISO-8601 JSON string; missing, null or unparsable gives none (a non-string fails).
    std::optional<QDateTime> lenientDateTime(const JsonKeys& keys) const;

    // The same for services whose times are UTC: a time without a zone mark is read as UTC
    // (with a warning in the log), never as the machine's local time.
    QDateTime strictUtcDateTime(const JsonKeys& keys) const;
    std::optional<QDateTime> lenientUtcDateTime(const JsonKeys& keys) const;

    QJsonObject requireObject(const JsonKeys& keys) const;
    QJsonArray requireArray(const JsonKeys& keys) const;
    // A JSON list; none when absent or null, another type fails.
    std::optional<QJsonArray> optionalArray(const JsonKeys& keys) const;
    // A JSON list of strings; empty when absent or null.
    QStringList stringListOr(const JsonKeys& keys) const;

    // Raises RecordReadError for this record.
    [[noreturn]] void fail(const QString& why) const;

    // A JSON value's text form: a string as it is, a whole number in decimal ("42"), other
    // numbers in their shortest form, booleans "true"/"false", null "null", objects and arrays
    // as compact JSON.
    static QString textOf(const QJsonValue& value);

    // ISO-8601 date-time text (date only, or date and time with optional fraction and zone);
    // none when it is no valid date-time. A time with a zone mark ("Z" or an offset) is held
    // as UTC, one without as local time.
    static std::optional<QDateTime> parseDateTime(const QString& text);
    // Like parseDateTime, but a time without a zone mark is held as UTC; `where` names the
    // value in the log's warning about it.
    static std::optional<QDateTime> parseUtcDateTime(const QString& text, const QString& where);

    // A decimal whole number with an optional sign ("42", "-3"); none for anything else,
    // surrounding spaces and numbers beyond 64 bits included.
    static std::optional<qint64> parseDecimal(const QString& text);

    // The elements of a list that must all be JSON objects; fails naming the record otherwise.
    static QList<QJsonObject> objectsOf(const QJsonArray& list, const QString& recordName);

private:
    [[noreturn]] void failKey(const JsonKeys& keys, const QString& expected) const;
    static QString typeName(const QJsonValue& value);

    QJsonObject m_object;
    QString m_recordName;
};

} // namespace velora
