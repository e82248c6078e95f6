#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/exam.h"

#include <QJsonObject>

namespace velora {

// A practice exam as the service describes it.
struct ExamModel : Exam {
    // Reads a record; fails with RecordReadError when it breaks the reading rules.
    static ExamModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    bool operator==(const ExamModel&) const = default;
};

} // namespace velora
