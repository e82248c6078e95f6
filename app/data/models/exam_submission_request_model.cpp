/*
 * Builds the form of a submission request from its user and exam ids, in that order.
 */
#include "data/models/exam_submission_request_model.h"

namespace velora {

FormFields ExamSubmissionRequestModel::toFormData() const {
    return {
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("exam_id"), examId},
    };
}

} // namespace velora
