#pragma once

#include <QString>

namespace velora {

// The fields of a new submission.
struct ExamSubmissionRequest {
    QString userId;
    QString examId;

    bool operator==(const ExamSubmissionRequest&) const = default;
};

} // namespace velora
