#include "core/network/reply_decoder.h"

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

QCoro::Task<QJsonValue> decodeAsync(QByteArray body) {
    if (body.size() <= kOffThreadThreshold) {
        co_return decode(body);
    }
    // Held in a named variable: a temporary with a destructor inside a co_await expression is
    // destroyed twice by some compilers.
    QFuture<QJsonValue> decoded = QtConcurrent::run(&decode, std::move(body));
    co_return co_await decoded;
}

} // namespace velora::ReplyDecoder
