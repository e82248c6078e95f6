/*
 * Reads a question category with the name defaulting to empty text and the index to 0 when either
 * is absent or null; a fractional index fails the record. toJson writes both keys back in reading
 * order.
 */
#include "data/models/question_category_model.h"

#include "data/models/json_reader.h"

namespace velora {

QuestionCategoryModel QuestionCategoryModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("kategori soal"));
    QuestionCategoryModel category;
    category.categoryName = reader.stringOr("category_name", QString());
    category.categoryIndex = reader.optionalInteger("category_index").value_or(0);
    return category;
}

OrderedJsonObject QuestionCategoryModel::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("category_name"), categoryName},
        {QStringLiteral("category_index"), categoryIndex},
    };
}

} // namespace velora
