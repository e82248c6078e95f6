/*
 * Turns an answer into the form fields that are sent. The ids and the chosen option pass through
 * as held; only isCorrect and attemptStatus are converted, the latter through attemptStatusName.
 */
#include "data/models/exam_attempt_request_model.h"

namespace velora {

// "selected_option" goes before "is_correct", as the service expects.
FormFields ExamAttemptRequestModel::toFormData() const {
    return {
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("exam_id"), examId},
        {QStringLiteral("exam_question_id"), examQuestionId},
        {QStringLiteral("exam_submission_id"), examSubmissionId},
        {QStringLiteral("selected_option"), selectedOption},
        {QStringLiteral("is_correct"), isCorrect ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("attempt_status"), attemptStatusName(attemptStatus)},
    };
}

} // namespace velora
