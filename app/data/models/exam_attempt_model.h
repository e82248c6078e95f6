#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/exam_attempt.h"

#include <QJsonObject>

namespace velora {

// One answer within a submission, as the service keeps it or as chosen here.
struct ExamAttemptModel : ExamAttempt {
    // Reads a record; fails with RecordReadError when it breaks the reading rules.
    static ExamAttemptModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    bool operator==(const ExamAttemptModel&) const = default;
};

} // namespace velora
