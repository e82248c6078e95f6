/*
 * Reads typed fields out of one JSON object and turns every mismatch into a RecordReadError whose
 * text names the record and the keys. Each reader method first resolves its JsonKeys through
 * value(), which skips absent and null keys. It then checks the JSON type and either returns,
 * falls back, or calls failKey or fail, neither of which returns. The static helpers parse decimal
 * text and ISO-8601 times, and serve both the instance methods and callers that have no reader.
 * Lenient variants treat absent and null alike but still fail on a present value of the wrong
 * type.
 */
#include "data/models/json_reader.h"

#include "core/diagnostics/log_categories.h"
#include "core/network/response_envelope.h"
#include "data/models/record_read_error.h"

#include <QDebug>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>

namespace velora {

// A single key gives just that key in quotes; several keys are joined by slashes, so the message
// names every spelling that was tried.
QString JsonKeys::describe() const {
    QStringList quoted;
    for (const QString& key : m_keys) {
        quoted.append(QLatin1Char('"') + key + QLatin1Char('"'));
    }
    return quoted.join(QLatin1Char('/'));
}

JsonReader::JsonReader(QJsonObject object, QString recordName)
    : m_object(std::move(object))
    , m_recordName(std::move(recordName)) {}

// Null counts as absent, so a null under the first key lets the next key be tried; a present value
// of the wrong type under the first key is returned as it is and fails its caller's type check.
QJsonValue JsonReader::value(const JsonKeys& keys) const {
    for (const QString& key : keys.names()) {
        QJsonValue found = m_object.value(key);
        if (!found.isUndefined() && !found.isNull()) {
            return found;
        }
    }
    return QJsonValue(QJsonValue::Undefined);
}

// The message has the form "Data <record name> tidak valid: <why>", and every failure of this
// reader goes through here.
void JsonReader::fail(const QString& why) const {
    throw RecordReadError(QStringLiteral("Data %1 tidak valid: %2").arg(m_recordName, why));
}

// fail never returns, so the second message is only built when a value was found. Absent or null
// gives "<keys> tidak ada"; otherwise the message names the expected type and the type found.
void JsonReader::failKey(const JsonKeys& keys, const QString& expected) const {
    const QJsonValue found = value(keys);
    if (found.isUndefined()) {
        fail(QStringLiteral("%1 tidak ada").arg(keys.describe()));
    }
    fail(QStringLiteral("%1 harus %2, bukan %3").arg(keys.describe(), expected, typeName(found)));
}

// value() never returns null, so "null" shows only for list elements checked in stringListOr and
// objectsOf; Undefined falls out of the switch to "undefined".
QString JsonReader::typeName(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("boolean");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("undefined");
}

// Absent, null and every non-string type all fail; a number 42 is not turned into "42" here, which
// requireText does instead.
QString JsonReader::requireString(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (!found.isString()) {
        failKey(keys, QStringLiteral("string"));
    }
    return found.toString();
}

QString JsonReader::stringOr(const JsonKeys& keys, const QString& fallback) const {
    return optionalString(keys).value_or(fallback);
}

// Absent or null gives none, but a present value of another type fails rather than falling back.
std::optional<QString> JsonReader::optionalString(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (found.isUndefined()) {
        return std::nullopt;
    }
    if (!found.isString()) {
        failKey(keys, QStringLiteral("string"));
    }
    return found.toString();
}

// The empty expected type is never shown, because failKey is reached here only for an absent value
// and then reports the key as missing.
QString JsonReader::requireText(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (found.isUndefined()) {
        failKey(keys, QString());
    }
    return textOf(found);
}

QString JsonReader::textOr(const JsonKeys& keys, const QString& fallback) const {
    return optionalText(keys).value_or(fallback);
}

std::optional<QString> JsonReader::optionalText(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (found.isUndefined()) {
        return std::nullopt;
    }
    return textOf(found);
}

bool JsonReader::requireBool(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (!found.isBool()) {
        failKey(keys, QStringLiteral("boolean"));
    }
    return found.toBool();
}

// Only absence or null selects the fallback; the number 1 or the text "true" fails.
bool JsonReader::boolOr(const JsonKeys& keys, bool fallback) const {
    const QJsonValue found = value(keys);
    if (found.isUndefined()) {
        return fallback;
    }
    if (!found.isBool()) {
        failKey(keys, QStringLiteral("boolean"));
    }
    return found.toBool();
}

// optionalInteger already fails on a bad present value, so this failKey runs only for an absent or
// null key and reports it as missing.
qint64 JsonReader::requireInteger(const JsonKeys& keys) const {
    const std::optional<qint64> found = optionalInteger(keys);
    if (!found) {
        failKey(keys, QStringLiteral("number"));
    }
    return *found;
}

// The value must be a JSON number with no fraction and a magnitude of at most 2^53, beyond which a
// double cannot hold every whole number exactly. So 3 passes, 3.5 fails, the string "3" fails, and
// 2^53 itself still passes.
std::optional<qint64> JsonReader::optionalInteger(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (found.isUndefined()) {
        return std::nullopt;
    }
    const double number = found.toDouble();
    if (!found.isDouble() || std::trunc(number) != number ||
        std::abs(number) > 9007199254740992.0) {
        failKey(keys, QStringLiteral("whole number"));
    }
    return found.toInteger();
}

// The value must be a JSON string first; then " 42", "4.2" or "1e3" fail with the text quoted,
// while "-3" gives -3.
qint64 JsonReader::requireDecimalString(const JsonKeys& keys) const {
    const QString text = requireString(keys);
    const std::optional<qint64> number = parseDecimal(text);
    if (!number) {
        fail(QStringLiteral("%1 bukan bilangan bulat: %2").arg(keys.describe(), text));
    }
    return *number;
}

// A non-string value fails inside optionalString; absence or a string that is no whole number,
// such as "abc", gives 0.
qint64 JsonReader::decimalStringOrZero(const JsonKeys& keys) const {
    return parseDecimal(stringOr(keys, QString())).value_or(0);
}

// Any JSON type is accepted because textOf turns it into text first; text that is no decimal whole
// number gives 0 instead of failing.
qint64 JsonReader::decimalTextOrZero(const JsonKeys& keys) const {
    return parseDecimal(textOr(keys, QString())).value_or(0);
}

// Absent or null fails as missing. Otherwise the value's text must match the sign-and-digits
// pattern and fit in 64 bits, or the failure quotes the text.
qint64 JsonReader::requireIntegerText(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (found.isUndefined()) {
        failKey(keys, QStringLiteral("whole number"));
    }
    const QString text = textOf(found);
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    // When the pattern does not match, toLongLong is skipped and ok stays false, so a mismatch and
    // an overflow such as "9223372036854775808" end in the same failure.
    const qint64 number = wholeNumber.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
    if (!ok) {
        fail(QStringLiteral("%1 bukan bilangan bulat: %2").arg(keys.describe(), text));
    }
    return number;
}

// Missing, null or a non-string fails with the key message; a string that Qt cannot read as
// ISO-8601 fails and quotes that string.
QDateTime JsonReader::strictDateTime(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (!found.isString()) {
        failKey(keys, QStringLiteral("string"));
    }
    const std::optional<QDateTime> parsed = parseDateTime(found.toString());
    if (!parsed) {
        fail(
            QStringLiteral("%1 bukan tanggal ISO-8601: %2").arg(keys.describe(), found.toString()));
    }
    return *parsed;
}

// Absent, null and unparsable strings all give none; only a non-string value fails, inside
// optionalString.
std::optional<QDateTime> JsonReader::lenientDateTime(const JsonKeys& keys) const {
    const std::optional<QString> text = optionalString(keys);
    return text ? parseDateTime(*text) : std::nullopt;
}

// This is the same as strictDateTime, except that a time without a zone is taken as a UTC clock
// reading and logged.
QDateTime JsonReader::strictUtcDateTime(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (!found.isString()) {
        failKey(keys, QStringLiteral("string"));
    }
    const std::optional<QDateTime> parsed = parseUtcDateTime(found.toString(), keys.describe());
    if (!parsed) {
        fail(
            QStringLiteral("%1 bukan tanggal ISO-8601: %2").arg(keys.describe(), found.toString()));
    }
    return *parsed;
}

std::optional<QDateTime> JsonReader::lenientUtcDateTime(const JsonKeys& keys) const {
    const std::optional<QString> text = optionalString(keys);
    return text ? parseUtcDateTime(*text, keys.describe()) : std::nullopt;
}

QJsonObject JsonReader::requireObject(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (!found.isObject()) {
        failKey(keys, QStringLiteral("object"));
    }
    return found.toObject();
}

QJsonArray JsonReader::requireArray(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (!found.isArray()) {
        failKey(keys, QStringLiteral("array"));
    }
    return found.toArray();
}

std::optional<QJsonArray> JsonReader::optionalArray(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (found.isUndefined()) {
        return std::nullopt;
    }
    if (!found.isArray()) {
        failKey(keys, QStringLiteral("array"));
    }
    return found.toArray();
}

// Null is treated as absence and gives an empty list. A single non-string element fails the whole
// record and names its type, so a null element is reported as "null".
QStringList JsonReader::stringListOr(const JsonKeys& keys) const {
    const QJsonValue found = value(keys);
    if (found.isUndefined()) {
        return {};
    }
    if (!found.isArray()) {
        failKey(keys, QStringLiteral("array"));
    }
    QStringList texts;
    for (const auto& element : found.toArray()) {
        if (!element.isString()) {
            fail(QStringLiteral("%1 harus berisi string, bukan %2")
                     .arg(keys.describe(), typeName(element)));
        }
        texts.append(element.toString());
    }
    return texts;
}

QString JsonReader::textOf(const QJsonValue& value) {
    return ResponseEnvelope::textOf(value);
}

// Anything Qt's ISO-8601 reading rejects gives none, and a time with no zone mark stays local
// time. For example, "T10:00:00+07:00" is held as 03:00 UTC.
std::optional<QDateTime> JsonReader::parseDateTime(const QString& text) {
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    // "+07:00" and "Z" alike mean the instant is known: hold it as UTC.
    return parsed.timeSpec() == Qt::OffsetFromUTC ? parsed.toUTC() : parsed;
}

// setTimeSpec keeps the clock reading and only changes its zone, so "T08:00:00" becomes 08:00 UTC
// rather than local 08:00 converted to UTC. The warning names the keys so such values can be
// traced in the log.
std::optional<QDateTime> JsonReader::parseUtcDateTime(const QString& text, const QString& where) {
    std::optional<QDateTime> parsed = parseDateTime(text);
    if (parsed && parsed->timeSpec() == Qt::LocalTime) {
        qCWarning(lcNetwork).noquote()
            << QStringLiteral("Waktu tanpa zona dari layanan dibaca sebagai UTC: "
                              "%1 = %2")
                   .arg(where, text);
        QDateTime utc = *parsed;
        utc.setTimeSpec(Qt::UTC);
        parsed = utc;
    }
    return parsed;
}

// The pattern admits only an optional sign and digits, so spaces, "1.0" and "1e3" are rejected
// before toLongLong, which then rejects values beyond the 64-bit range.
std::optional<qint64> JsonReader::parseDecimal(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// This runs on a bare list with no reader, so it throws RecordReadError itself in the same "Data
// ... tidak valid" form. An empty list gives an empty result, and the first non-object element
// ends the read.
QList<QJsonObject> JsonReader::objectsOf(const QJsonArray& list, const QString& recordName) {
    QList<QJsonObject> objects;
    objects.reserve(list.size());
    for (const auto& element : list) {
        if (!element.isObject()) {
            throw RecordReadError(
                QStringLiteral("Data %1 tidak valid: elemen daftar harus object, bukan %2")
                    .arg(recordName, typeName(element)));
        }
        objects.append(element.toObject());
    }
    return objects;
}

} // namespace velora
