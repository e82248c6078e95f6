// Feeds arbitrary bytes through the reading of a service reply: the body decoded as JSON, then
// its envelope ("data" as a record or a list, "message" as text) and the text form of each value.
#include "core/network/reply_decoder.h"
#include "core/network/response_envelope.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <cstddef>
#include <cstdint>

using namespace velora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QJsonValue reply = ReplyDecoder::decode(body);
    (void)ResponseEnvelope::message(reply);
    (void)ResponseEnvelope::textOf(reply).size();
    const QJsonValue payload = ResponseEnvelope::data(reply);
    (void)ResponseEnvelope::textOf(payload).size();
    for (const QJsonValue& element : ResponseEnvelope::dataList(reply)) {
        (void)ResponseEnvelope::textOf(element).size();
    }
    (void)ResponseEnvelope::asList(payload).size();
    return 0;
}
