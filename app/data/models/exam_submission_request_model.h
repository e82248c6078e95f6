#pragma once

#include "core/network/api_client.h"
#include "domain/entities/exam_submission_request.h"

namespace velora {

// The form of a new submission: "user_id", "exam_id".
struct ExamSubmissionRequestModel : ExamSubmissionRequest {
    // The multipart form fields in the order they are sent.
    FormFields toFormData() const;
};

} // namespace velora
