#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/exam_question.h"

#include <QJsonObject>

namespace velora {

// One question of an exam as the service describes it.
struct ExamQuestionModel : ExamQuestion {
    // Reads a record; fails with RecordReadError when it breaks the reading rules, also when
    // "question_categories" is missing.
    static ExamQuestionModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    bool operator==(const ExamQuestionModel&) const = default;
};

} // namespace velora
