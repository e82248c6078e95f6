/*
 * Reads one page record from a JSON object into BookContentModel and writes it back as an
 * OrderedJsonObject with the same keys in the same order. A single JsonReader, given the record
 * label, does all the reading, and the json_time_values helpers handle the times.
 */
#include "data/models/book_content_model.h"

#include "data/models/json_reader.h"
#include "data/models/json_time_values.h"

namespace velora {

BookContentModel BookContentModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("konten buku"));
    BookContentModel page;
    // Most keys here use require calls and have no fallback. Only book_id has a fallback, and it
    // is the four-letter text "null", not an empty string.
    page.mainContentId = reader.requireIntegerText("main_content_id");
    page.bookId = reader.textOr("book_id", QStringLiteral("null"));
    page.mainContentUuid = reader.requireString("main_content_uuid");
    page.contentValue = reader.requireString("content_value");
    page.contentIndex = reader.requireInteger("content_index");
    page.pageNumber = reader.requireInteger("page_number");
    page.isActive = reader.requireBool("is_active");
    page.createdAt = reader.strictDateTime("created_at");
    page.updatedAt = reader.strictDateTime("updated_at");
    // Only deleted_at is read leniently and may be empty; toJson writes it through
    // optionalTimeValue, while the two strict times go through isoTimeValue.
    page.deletedAt = reader.lenientDateTime("deleted_at");
    return page;
}

OrderedJsonObject BookContentModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("main_content_id"), mainContentId},
        {QStringLiteral("book_id"), bookId},
        {QStringLiteral("main_content_uuid"), mainContentUuid},
        {QStringLiteral("content_value"), contentValue},
        {QStringLiteral("content_index"), contentIndex},
        {QStringLiteral("page_number"), pageNumber},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("created_at"), isoTimeValue(createdAt)},
        {QStringLiteral("updated_at"), isoTimeValue(updatedAt)},
        {QStringLiteral("deleted_at"), optionalTimeValue(deletedAt)},
    };
}

} // namespace velora
