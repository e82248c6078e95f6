/*
 * Reads a book category through JsonReader, which is labelled "kategori buku". The uuid, name and
 * active flag use the require readers, and the thumbnail may be absent. toJson writes the same
 * keys back in a fixed order.
 */
#include "data/models/book_category_model.h"

#include "data/models/json_reader.h"
#include "data/models/json_time_values.h"

namespace velora {

namespace {
// Shared fallback for both ids, written back by toJson as this text.
const QString kMissingText = QStringLiteral("null");
} // namespace

BookCategoryModel BookCategoryModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("kategori buku"));
    BookCategoryModel category;
    category.bookCategoryId = reader.textOr("book_category_id", kMissingText);
    category.majorId = reader.textOr("major_id", kMissingText);
    category.bookCategoryUuid = reader.requireString("book_category_uuid");
    category.bookCategoryName = reader.requireString("book_category_name");
    // An absent thumbnail stays empty and becomes a JSON null in toJson, so no empty string takes
    // its place on the way back.
    category.thumbnail = reader.optionalString("thumbnail");
    category.isActive = reader.requireBool("is_active");
    category.createdAt = reader.strictDateTime("created_at");
    category.updatedAt = reader.strictDateTime("updated_at");
    category.deletedAt = reader.lenientDateTime("deleted_at");
    return category;
}

OrderedJsonObject BookCategoryModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("book_category_id"), bookCategoryId},
        {QStringLiteral("major_id"), majorId},
        {QStringLiteral("book_category_uuid"), bookCategoryUuid},
        {QStringLiteral("book_category_name"), bookCategoryName},
        {QStringLiteral("thumbnail"), thumbnail ? QJsonValue(*thumbnail) : QJsonValue()},
        {QStringLiteral("is_active"), isActive},
        {QStringLiteral("created_at"), isoTimeValue(createdAt)},
        {QStringLiteral("updated_at"), isoTimeValue(updatedAt)},
        {QStringLiteral("deleted_at"), optionalTimeValue(deletedAt)},
    };
}

} // namespace velora
