#pragma once

#include "core/network/api_client.h"
#include "domain/entities/user_bug_report.h"

#include <QJsonObject>

namespace velora {

// A bug report: the form "/bug-report/create" sends, and the record it answers.
struct UserBugReportModel : UserBugReport {
    static UserBugReportModel fromJson(const QJsonObject& json);
    // "user_id", "report_text", "feedback_status".
    FormFields toFormData() const;
};

} // namespace velora
