#pragma once

#include "core/network/response_envelope.h"
#include "data/models/json_reader.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace velora {

// "data" of a reply body read as records of `Model`: a list element by element, any other value
// as a list of that one value. An element that is no JSON object, or that its reader refuses,
// fails the whole reply with RecordReadError.
template <typename Model>
QList<Model> readDataList(const QJsonValue& body, const QString& recordName) {
    QList<Model> records;
    const QJsonArray elements = ResponseEnvelope::asList(ResponseEnvelope::data(body));
    for (const QJsonObject& element : JsonReader::objectsOf(elements, recordName)) {
        records.append(Model::fromJson(element));
    }
    return records;
}

} // namespace velora
