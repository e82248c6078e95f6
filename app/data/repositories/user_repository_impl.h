/*
 * Declares the user repository over one borrowed ApiClient. Single-record calls yield one model,
 * list calls yield lists, and updatePasswordUser yields nothing; its currentPassword is optional,
 * and resetPassword is passed along with the new password and its confirmation.
 */
#pragma once

#include "core/network/api_client.h"
#include "domain/repositories/user_repository.h"

namespace velora {

// UserRepository over the shared client of the learning service.
class UserRepositoryImpl : public UserRepository {
public:
    explicit UserRepositoryImpl(ApiClient& client)
        : m_client(client) {}

    QCoro::Task<UserDetailModel> fetchUserDetail(QString userId) override;
    QCoro::Task<QList<NotificationModel>> getNotifications() override;
    QCoro::Task<UserCheckPassModel> getUserPass(QString userId) override;
    QCoro::Task<QList<PrivacyPolicyModel>> getPrivacyText() override;
    QCoro::Task<QList<TermAndConditionModel>> getTermAndConditionText() override;
    QCoro::Task<> updatePasswordUser(QString userUuid, QString passwordConfirmation,
                                     bool resetPassword, QString newPassword,
                                     std::optional<QString> currentPassword) override;
    QCoro::Task<UserBugReportModel> sendBugReport(UserBugReportModel report) override;

private:
    // A reference: the client must outlive the repository.
    ApiClient& m_client;
};

} // namespace velora
