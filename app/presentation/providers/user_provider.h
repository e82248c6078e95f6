#pragma once

#include "core/storage/preference_keys.h"
#include "core/ui/change_notifier.h"
#include "data/models/notification_model.h"
#include "data/models/privacy_policy_model.h"
#include "data/models/term_and_condition_model.h"
#include "data/models/user_bug_report_model.h"
#include "data/models/user_check_pass_model.h"
#include "data/models/user_detail_model.h"
#include "domain/repositories/user_repository.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velora {

class ApiClient;

// The account side: the profile, the notifications and which of them have been read, the
// privacy and terms texts, the password check and change, and bug reports. It does not follow
// the session: its data stays until an operation replaces it.
class UserProvider : public ChangeNotifier {
    Q_OBJECT
public:
    static inline const QString kReadNotificationsKey = PreferenceKeys::readNotificationIds();

    // `client` carries the session its requests go out under.
    UserProvider(UserRepository& repository, const ApiClient& client, QObject* parent = nullptr);

    // Replaces the repository and nothing else, without notifying (the registration does this
    // at every change of session).
    void setRepository(UserRepository& repository) { m_repository = &repository; }
    UserRepository& repository() const { return *m_repository; }

    const std::optional<UserDetailModel>& userDetail() const { return m_userDetail; }
    const std::optional<UserCheckPassModel>& userCheckPass() const { return m_userCheckPass; }
    const QList<PrivacyPolicyModel>& privacyPolicies() const { return m_privacy.value(); }
    const QList<TermAndConditionModel>& termAndConditions() const { return m_terms.value(); }
    // True while any of its loads is under way, so that one ending does not hide another.
    bool isLoading() const;
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // Why the last profile, respectively notification, load failed; none once one succeeds.
    // Kept apart from errorMessage() so that another operation cannot clear it while the page
    // still shows it.
    const std::optional<QString>& userDetailFailure() const { return m_userDetailLoad.error(); }
    const std::optional<QString>& notificationsFailure() const {
        return m_notificationsLoad.error();
    }
    const QList<NotificationModel>& notifications() const { return m_notifications; }
    // Each list's own load: a page tells loading, failed and empty apart by it.
    const LoadState& notificationsLoad() const { return m_notificationsLoad.state(); }
    const LoadState& privacyLoad() const { return m_privacy.state(); }
    const LoadState& termsLoad() const { return m_terms.state(); }
    // The ids marked read, in the order they were marked.
    const QStringList& readNotificationIds() const { return m_readNotificationIds; }

    // Recomputed on every call, in list order.
    QList<NotificationModel> unreadNotifications() const;
    QList<NotificationModel> readNotifications() const;

    // Never fail to the caller.
    QCoro::Task<> fetchUserDetail(QString userId);
    QCoro::Task<> fetchNotifications();
    // Marks one notification read at once and then on the machine; nothing when it already is.
    void markAsRead(const QString& notificationId);

    // Fail to the caller.
    QCoro::Task<> getUserPasswordCheck(QString userId);
    QCoro::Task<> getPrivacyText();
    QCoro::Task<> getTermAndConditionText();
    QCoro::Task<> updatePassword(QString userUuid, QString passwordConfirmation, bool resetPassword,
                                 QString newPassword,
                                 std::optional<QString> oldPassword = std::nullopt);
    QCoro::Task<> sendBugReport(UserBugReportModel report);

private:
    bool isRead(const NotificationModel& notification) const;
    // The operations that fail to their caller (the policy lists, the password change, the bug
    // report): the shared error is cleared while one runs and holds its failure's text after.
    // `request` is sent once the operation shows as under way; `failureLog` is its log line.
    template <typename T>
    QCoro::Task<> runFailing(LoadJob<T>& job, std::function<QCoro::Task<T>()> request,
                             std::function<QString(const std::exception&)> failureLog);

    UserRepository* m_repository;
    std::optional<UserDetailModel> m_userDetail;
    std::optional<UserCheckPassModel> m_userCheckPass;
    std::optional<QString> m_errorMessage;
    QList<NotificationModel> m_notifications;
    QStringList m_readNotificationIds;
    // The profile and the notifications are the signed-in student's: told apart by session.
    LoadJob<void> m_userDetailLoad;
    LoadJob<void> m_notificationsLoad;
    LoadJob<QList<PrivacyPolicyModel>> m_privacy;
    LoadJob<QList<TermAndConditionModel>> m_terms;
    LoadJob<void> m_passwordChange;
    LoadJob<void> m_bugReport;
};

} // namespace velora
