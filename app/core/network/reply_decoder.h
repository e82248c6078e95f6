#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonValue>
#include <optional>

namespace velora {
class ReplyWaits;
}

namespace velora::ReplyDecoder {

// Replies above this size are decoded on a worker thread so the UI keeps drawing.
inline constexpr qsizetype kOffThreadThreshold = 256 * 1024;

// A reply body decoded as JSON (any JSON value, not only objects and arrays); undefined when
// the body is empty or no JSON.
QJsonValue decode(const QByteArray& body);

// `decode`, run on a worker thread when the body is larger than kOffThreadThreshold and
// inline otherwise. Always completes on the calling thread. The wait for the worker is one of
// `waits`: when they are ended it resumes at once with none, and the worker's result is dropped.
QCoro::Task<std::optional<QJsonValue>> decodeAsync(QByteArray body, ReplyWaits& waits);

} // namespace velora::ReplyDecoder
