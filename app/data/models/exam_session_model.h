#pragma once

#include "data/models/ordered_json_object.h"
#include "domain/entities/exam_session.h"

#include <QJsonObject>

namespace velora {

// The time window of one try, as the service keeps it.
struct ExamSessionModel : ExamSession {
    // Reads a record; fails with RecordReadError when it breaks the reading rules.
    static ExamSessionModel fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
    bool operator==(const ExamSessionModel&) const = default;
};

} // namespace velora
