#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/exam_submission.h"

#include <QJsonObject>

namespace velora {

// One try at an exam, as the service keeps it.
struct ExamSubmissionModel : ExamSubmission {
    // Reads a record; fails with RecordReadError when it breaks the reading rules.
    static ExamSubmissionModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    bool operator==(const ExamSubmissionModel&) const = default;
};

} // namespace velora
