#pragma once

#include "data/models/notification_model.h"
#include "data/models/privacy_policy_model.h"
#include "data/models/term_and_condition_model.h"
#include "data/models/user_bug_report_model.h"
#include "data/models/user_check_pass_model.h"
#include "data/models/user_detail_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace velora {

// The account side of the learning service. Failures are AppExceptions carrying the text to
// show, a TransportFailure where it passes unchanged (getUserPass), or the reader's
// RecordReadError for a reply that cannot be read.
class UserRepository {
public:
    virtual ~UserRepository() = default;

    // U1: the profile of a user.
    virtual QCoro::Task<UserDetailModel> fetchUserDetail(QString userId) = 0;
    // U2: every notification, in the order of the reply.
    virtual QCoro::Task<QList<NotificationModel>> getNotifications() = 0;
    // U3: whether the account has a password.
    virtual QCoro::Task<UserCheckPassModel> getUserPass(QString userId) = 0;
    // U4: the active privacy records, in reply order.
    virtual QCoro::Task<QList<PrivacyPolicyModel>> getPrivacyText() = 0;
    // U5: the active terms records, in reply order.
    virtual QCoro::Task<QList<TermAndConditionModel>> getTermAndConditionText() = 0;
    // U6: sends nothing when the new password differs from its confirmation.
    virtual QCoro::Task<> updatePasswordUser(QString userUuid, QString passwordConfirmation,
                                             bool resetPassword, QString newPassword,
                                             std::optional<QString> currentPassword) = 0;
    // U7: the stored report.
    virtual QCoro::Task<UserBugReportModel> sendBugReport(UserBugReportModel report) = 0;
};

} // namespace velora
