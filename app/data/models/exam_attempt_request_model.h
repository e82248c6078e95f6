#pragma once

#include "core/network/api_client.h"
#include "domain/entities/exam_attempt_request.h"

namespace velora {

// The form of an answer: "user_id", "exam_id", "exam_question_id", "exam_submission_id",
// "selected_option", "is_correct" ("1" or "0"), "attempt_status" (its name).
struct ExamAttemptRequestModel : ExamAttemptRequest {
    // The multipart form fields in the order they are sent.
    FormFields toFormData() const;
};

} // namespace velora
