/*
 * Builds the form of an exam-session request. Both times are turned into text with
 * isoDateTimeText, and the other fields pass through as held.
 */
#include "data/models/exam_session_request_model.h"

#include "data/models/iso_date_time.h"

namespace velora {

FormFields ExamSessionRequestModel::toFormData() const {
    return {
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("exam_submission_id"), examSubmissionId},
        {QStringLiteral("is_running"), isRunning},
        {QStringLiteral("session_started_at"), isoDateTimeText(sessionStartedAt)},
        {QStringLiteral("session_finished_at"), isoDateTimeText(sessionFinishedAt)},
    };
}

} // namespace velora
