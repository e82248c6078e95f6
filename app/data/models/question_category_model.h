#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/question_category.h"

#include <QJsonObject>

namespace velora {

// A category label of a question (read and kept, shown nowhere).
struct QuestionCategoryModel : QuestionCategory {
    // Reads a record; fails with RecordReadError when it breaks the reading rules.
    static QuestionCategoryModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

} // namespace velora
