#pragma once

#include "domain/entities/attempt_status.h"

#include <QString>

namespace velora {

// The fields of an answer sent to the service.
struct ExamAttemptRequest {
    QString userId;
    QString examId;
    QString examQuestionId;
    QString examSubmissionId;
    bool isCorrect = false;
    QString selectedOption; // "OPTION_1" ... "OPTION_5", or ""
    AttemptStatus attemptStatus = AttemptStatus::UNANSWERED;

    bool operator==(const ExamAttemptRequest&) const = default;
};

} // namespace velora
