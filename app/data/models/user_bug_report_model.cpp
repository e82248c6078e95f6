/*
 * Reads a bug-report record and turns one into form fields. Each of the three keys falls back to
 * an empty string, so an empty object still reads.
 */
#include "data/models/user_bug_report_model.h"

#include "data/models/json_reader.h"

namespace velora {

UserBugReportModel UserBugReportModel::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, QStringLiteral("laporan bug"));
    UserBugReportModel report;
    report.userId = reader.stringOr("user_id", QString());
    report.reportText = reader.stringOr("report_text", QString());
    report.feedbackStatus = reader.stringOr("feedback_status", QString());
    return report;
}

// Sends the same three keys as form fields, not JSON, for a form post.
FormFields UserBugReportModel::toFormData() const {
    return {
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("report_text"), reportText},
        {QStringLiteral("feedback_status"), feedbackStatus},
    };
}

} // namespace velora
