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
#include "presentation/providers/load_state.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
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
    const QList<PrivacyPolicyModel>& privacyPolicies() const { return m_privacyPolicies; }
    const QList<TermAndConditionModel>& termAndConditions() const { return m_termAndConditions; }
    // True while any of its loads is under way, so that one ending does not hide another.
    bool isLoading() const { return m_loadsUnderWay > 0; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    // Why the last profile or notification load failed; none once one succeeds. Kept apart from
    // errorMessage() so that another operation cannot clear it while the page still shows it.
    const std::optional<QString>& userDetailFailure() const { return m_userDetailFailure; }
    const std::optional<QString>& notificationsFailure() const { return m_notificationsFailure; }
    const QList<NotificationModel>& notifications() const { return m_notifications; }
    // Each list's own load: a page tells loading, failed and empty apart by it.
    const LoadState& notificationsLoad() const { return m_notificationsLoad; }
    const LoadState& privacyLoad() const { return m_privacyLoad; }
    const LoadState& termsLoad() const { return m_termsLoad; }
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
    // Counts a load in (true) or out (false) and notifies.
    void setLoading(bool loading);
    // Counts a load in, clears the error and notifies (the start of the failing twins).
    void beginFailingOperation();
    // Keeps the failure's text as the error, counts the load out and notifies.
    void endFailedOperation(const std::exception& error);
    // getPrivacyText and getTermAndConditionText, each into its own list and load.
    template <typename Record>
    QCoro::Task<> loadPolicyList(QCoro::Task<QList<Record>> (UserRepository::*request)(),
                                 QList<Record>& list, LoadState& load, const QString& failureLog);

    UserRepository* m_repository;
    const ApiClient& m_client;
    std::optional<UserDetailModel> m_userDetail;
    std::optional<UserCheckPassModel> m_userCheckPass;
    QList<PrivacyPolicyModel> m_privacyPolicies;
    QList<TermAndConditionModel> m_termAndConditions;
    int m_loadsUnderWay = 0;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_userDetailFailure;
    std::optional<QString> m_notificationsFailure;
    QList<NotificationModel> m_notifications;
    QStringList m_readNotificationIds;
    LoadState m_notificationsLoad;
    LoadState m_privacyLoad;
    LoadState m_termsLoad;
};

} // namespace velora
