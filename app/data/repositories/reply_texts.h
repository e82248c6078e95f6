#pragma once

#include "core/network/transport_failure.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <exception>
#include <optional>

// What the repositories and screens say about a failed request, in one place.
namespace velora::ReplyTexts {

// Said whenever a request failed on the way or in the service (no answer, a dropped
// connection, a 5xx) where a screen would otherwise blame what the student typed.
inline const QString kServerUnreachableText =
    QStringLiteral("Server tidak dapat dihubungi. Periksa koneksi internet Anda, lalu coba lagi.");

// A failure as one plain Indonesian sentence a student understands: never a class name, a
// status explanation in English or a raw reply body. Our own exceptions keep their message.
QString failureSentence(const std::exception& error);

// The service's own "message" when it refused the request (a 4xx answer), `fallback` when it
// refused without one, and the failure's plain sentence otherwise: an outage is never told in
// the service's words, which may be a stack trace or English.
QString refusalMessageOr(const TransportFailure& failure, const QString& fallback);

// `lead` followed by the failure's sentence without that sentence's own "Gagal ...: " lead, so
// a failure passed up through two layers never says what failed twice.
QString failureSentenceAfter(const QString& lead, const std::exception& error);

// Whether the service itself refused the request (a 4xx answer), as opposed to an outage.
bool isServiceRefusal(const std::exception& error);

// `refusalText` when the service refused the request; the unreachable-server text otherwise.
QString refusalOrOutageText(const std::exception& error, const QString& refusalText);

// "message" of the failure's reply body, as text; none without a reply, body or message.
std::optional<QString> serviceMessage(const TransportFailure& failure);

// "data" of a reply body read as a list of records: a single value is a list of one, and
// every element must be an object (RecordReadError naming `recordName` otherwise).
QList<QJsonObject> dataRecords(const QJsonValue& body, const QString& recordName);

} // namespace velora::ReplyTexts
