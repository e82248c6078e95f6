#pragma once

#include "core/network/response_envelope.h"
#include "data/models/json_reader.h"
#include "data/models/record_read_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace velora {

// "data" of a reply body read as records of `Model`: a list element by element, a single
// record as a list of one. A missing or null "data", an element that is no JSON object, or one
// that its reader refuses, fails the whole reply with RecordReadError.
template <typename Model>
QList<Model> readDataList(const QJsonValue& body, const QString& recordName) {
    const QJsonValue data = ResponseEnvelope::data(body);
    if (data.isUndefined() || data.isNull()) {
        throw RecordReadError(
            QStringLiteral("Data %1 tidak valid: \"data\" tidak ada").arg(recordName));
    }
    const QJsonArray elements = ResponseEnvelope::asList(data);
    QList<Model> records;
    records.reserve(elements.size());
    for (const QJsonObject& element : JsonReader::objectsOf(elements, recordName)) {
        records.append(Model::fromJson(element));
    }
    return records;
}

} // namespace velora
