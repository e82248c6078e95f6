#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace velora::ResponseEnvelope {

// "data" of a reply body (undefined when the body is no object or has no "data").
QJsonValue data(const QJsonValue& body);

// "data" read as a list: a single record is a list of that one record; anything that is not
// an array or an object gives an empty list.
QJsonArray dataList(const QJsonValue& body);

// A value read as a list: an array as it is, anything else as a list of that one value.
QJsonArray asList(const QJsonValue& value);

// "message" converted to text; none when the body is no object or has no "message" (or null).
std::optional<QString> message(const QJsonValue& body);

// A JSON value converted to its text form (a number becomes its decimal text, an object or
// array its compact JSON).
QString textOf(const QJsonValue& value);

} // namespace velora::ResponseEnvelope
