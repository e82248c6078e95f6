#include "data/repositories/reply_texts.h"

#include "core/network/response_envelope.h"
#include "data/models/json_reader.h"

namespace velora::ReplyTexts {

namespace {
bool hasReplyBody(const TransportFailure& failure) {
    return failure.reply() && !failure.reply()->body.isUndefined() &&
           !failure.reply()->body.isNull();
}
} // namespace

std::optional<QString> serviceMessage(const TransportFailure& failure) {
    if (!failure.reply()) {
        return std::nullopt;
    }
    return ResponseEnvelope::message(failure.reply()->body);
}

QString bodyOr(const TransportFailure& failure, const QString& fallback) {
    return hasReplyBody(failure) ? failure.reply()->bodyText() : fallback;
}

QString bodyOrMessage(const TransportFailure& failure) {
    return bodyOr(failure, failure.message());
}

QList<QJsonObject> dataRecords(const QJsonValue& body, const QString& recordName) {
    return JsonReader::objectsOf(ResponseEnvelope::asList(ResponseEnvelope::data(body)),
                                 recordName);
}

} // namespace velora::ReplyTexts
