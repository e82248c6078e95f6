/*
 * Reads one bibliography record through JsonReader, which is labelled "bibliografi", and writes it
 * back as an ordered object. The output uses the same keys in the same order, so a read followed
 * by a write keeps the record's layout.
 */
#include "data/models/bibliography_model.h"

#include "data/models/json_reader.h"
#include "data/models/json_time_values.h"

namespace velora {

BibliographyModel BibliographyModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("bibliografi"));
    BibliographyModel entry;
    // A missing id falls back to the text "null", not a JSON null, and toJson writes that text
    // back as a string.
    entry.bibliographyId = reader.textOr("bibliography_id", QStringLiteral("null"));
    entry.bookId = reader.textOr("book_id", QStringLiteral("null"));
    entry.bibliographyUuid = reader.stringOr("bibliography_uuid", QString());
    entry.contentValue = reader.stringOr("content_value", QString());
    // An absent index becomes 0, so a read and write turns it into an explicit 0.
    entry.contentIndex = reader.optionalInteger("content_index").value_or(0);
    entry.sourceUrl = reader.stringOr("source_url", QString());
    // An absent is_active reads as false, and the empty-string defaults above are also written
    // back as values, so a round trip fills keys that were missing.
    entry.isActive = reader.boolOr("is_active", false);
    // The two required times go through the strict reader and deleted_at through the lenient one;
    // optionalTimeValue writes deleted_at back.
    entry.createdAt = reader.strictDateTime("created_at");
    entry.updatedAt = reader.strictDateTime("updated_at");
    entry.deletedAt = reader.lenientDateTime("deleted_at");
    return entry;
}

OrderedJsonObject BibliographyModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("bibliography_id"), bibliographyId},
        {QStringLiteral("book_id"), bookId},
        {QStringLiteral("bibliography_uuid"), bibliographyUuid},
        {QStringLiteral("content_value"), contentValue},
        {QStringLiteral("content_index"), contentIndex},
        {QStringLiteral("source_url"), sourceUrl},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("created_at"), isoTimeValue(createdAt)},
        {QStringLiteral("updated_at"), isoTimeValue(updatedAt)},
        {QStringLiteral("deleted_at"), optionalTimeValue(deletedAt)},
    };
}

} // namespace velora
