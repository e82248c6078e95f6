/*
 * Maps a catalogue book between a JSON object and BookModel, reading every key in one pass and
 * writing them back in the same order. Unlike the page and reading-session readers, nearly every
 * key here has a fallback, so a sparse record still reads; created_at and updated_at are the
 * exception.
 */
#include "data/models/book_model.h"

#include "data/models/json_reader.h"
#include "data/models/json_time_values.h"

namespace velora {

BookModel BookModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("buku"));
    BookModel book;
    // Every text key falls back to an empty QString, totalPages included; total_pages stays text
    // here and is not turned into a number.
    book.bookId = reader.stringOr("book_id", QString());
    book.authorId = reader.stringOr("author_id", QString());
    book.bookCategoryId = reader.stringOr("book_category_id", QString());
    book.bookUuid = reader.stringOr("book_uuid", QString());
    book.bookTitle = reader.stringOr("book_title", QString());
    book.slug = reader.stringOr("slug", QString());
    book.description = reader.stringOr("description", QString());
    book.thumbnail = reader.stringOr("thumbnail", QString());
    book.headerColor = reader.stringOr("header_color", QString());
    book.headerTextColor = reader.stringOr("header_text_color", QString());
    book.totalPages = reader.stringOr("total_pages", QString());
    // With false as the fallback, a record without is_active reads as an inactive book.
    book.isActive = reader.boolOr("is_active", false);
    // These two times have no fallback, unlike every other key; deleted_at below is optional and
    // goes out through optionalTimeValue.
    book.createdAt = reader.strictDateTime("created_at");
    book.updatedAt = reader.strictDateTime("updated_at");
    book.deletedAt = reader.lenientDateTime("deleted_at");
    return book;
}

OrderedJsonObject BookModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("book_id"), bookId},
        {QStringLiteral("author_id"), authorId},
        {QStringLiteral("book_category_id"), bookCategoryId},
        {QStringLiteral("book_uuid"), bookUuid},
        {QStringLiteral("book_title"), bookTitle},
        {QStringLiteral("slug"), slug},
        {QStringLiteral("description"), description},
        {QStringLiteral("thumbnail"), thumbnail},
        {QStringLiteral("header_color"), headerColor},
        {QStringLiteral("header_text_color"), headerTextColor},
        {QStringLiteral("total_pages"), totalPages},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("created_at"), isoTimeValue(createdAt)},
        {QStringLiteral("updated_at"), isoTimeValue(updatedAt)},
        {QStringLiteral("deleted_at"), optionalTimeValue(deletedAt)},
    };
}

} // namespace velora
