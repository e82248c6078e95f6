#pragma once

#include "core/network/transport_failure.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace velora::ReplyTexts {

// "message" of the failure's reply body, as text; none without a reply, body or message.
std::optional<QString> serviceMessage(const TransportFailure& failure);

// The reply body's text form, or `fallback` when no body came.
QString bodyOr(const TransportFailure& failure, const QString& fallback);

// The reply body's text form, or the failure's own message when no body came.
QString bodyOrMessage(const TransportFailure& failure);

// "data" of a reply body read as a list of records: a single value is a list of one, and
// every element must be an object (RecordReadError naming `recordName` otherwise).
QList<QJsonObject> dataRecords(const QJsonValue& body, const QString& recordName);

} // namespace velora::ReplyTexts
