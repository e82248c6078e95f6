#pragma once

#include "core/network/api_client.h"
#include "domain/entities/exam_session_request.h"

namespace velora {

// The form of a session that opens or closes: "user_id", "exam_submission_id", "is_running",
// "session_started_at", "session_finished_at" (ISO-8601 text).
struct ExamSessionRequestModel : ExamSessionRequest {
    // The multipart form fields in the order they are sent.
    FormFields toFormData() const;
};

} // namespace velora
