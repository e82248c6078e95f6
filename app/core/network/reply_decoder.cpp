#include "core/network/reply_decoder.h"

#include "core/network/reply_waits.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

namespace velora::ReplyDecoder {

QJsonValue decode(const QByteArray& body) {
    const QByteArray trimmed = body.trimmed();
    if (trimmed.isEmpty()) {
        return QJsonValue(QJsonValue::Undefined);
    }
    QJsonParseError error{};
    if (trimmed.front() == '{' || trimmed.front() == '[') {
        const QJsonDocument document = QJsonDocument::fromJson(trimmed, &error);
        if (error.error != QJsonParseError::NoError) {
            return QJsonValue(QJsonValue::Undefined);
        }
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    // QJsonDocument reads only objects and arrays: a bare value is read inside an array.
    const QJsonDocument document = QJsonDocument::fromJson("[" + trimmed + "]", &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1) {
        return QJsonValue(QJsonValue::Undefined);
    }
    return document.array().first();
}

QCoro::Task<std::optional<QJsonValue>> decodeAsync(QByteArray body, ReplyWaits& waits) {
    if (body.size() <= kOffThreadThreshold) {
        co_return decode(body);
    }
    // Named, not temporaries: a temporary with a destructor inside a co_await expression is
    // destroyed twice by some compilers.
    const QFuture<QJsonValue> decoded = QtConcurrent::run(&decode, std::move(body));
    QCoro::Task<void> finished = waits.waitForWork(QFuture<void>(decoded));
    co_await std::move(finished);
    if (!decoded.isFinished()) {
        co_return std::nullopt;
    }
    co_return decoded.result();
}

} // namespace velora::ReplyDecoder
