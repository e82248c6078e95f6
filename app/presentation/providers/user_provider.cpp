#include "presentation/providers/user_provider.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "core/storage/preferences.h"
#include "data/repositories/reply_texts.h"
#include "presentation/providers/session_ticket.h"

#include <QDebug>

namespace velora {

namespace {

// The stored marks as an ordered set: a repeated id keeps its first place.
QStringList withoutRepeats(const QStringList& ids) {
    QStringList unique;
    for (const QString& id : ids) {
        if (!unique.contains(id)) {
            unique.append(id);
        }
    }
    return unique;
}

} // namespace

UserProvider::UserProvider(UserRepository& repository, const ApiClient& client, QObject* parent)
    : ChangeNotifier(parent)
    , m_repository(&repository)
    , m_client(client) {}

bool UserProvider::isRead(const NotificationModel& notification) const {
    return m_readNotificationIds.contains(notification.notificationId);
}

QList<NotificationModel> UserProvider::unreadNotifications() const {
    QList<NotificationModel> unread;
    for (const NotificationModel& notification : m_notifications) {
        if (!isRead(notification)) {
            unread.append(notification);
        }
    }
    return unread;
}

QList<NotificationModel> UserProvider::readNotifications() const {
    QList<NotificationModel> read;
    for (const NotificationModel& notification : m_notifications) {
        if (isRead(notification)) {
            read.append(notification);
        }
    }
    return read;
}

void UserProvider::setLoading(bool loading) {
    m_loadsUnderWay += loading ? 1 : -1;
    notifyListeners();
}

void UserProvider::beginFailingOperation() {
    ++m_loadsUnderWay;
    m_errorMessage.reset();
    notifyListeners();
}

void UserProvider::endFailedOperation(const std::exception& error) {
    m_errorMessage = ReplyTexts::failureSentence(error);
    --m_loadsUnderWay;
    notifyListeners();
}

QCoro::Task<> UserProvider::fetchUserDetail(QString userId) {
    const SessionTicket ticket(m_client);
    setLoading(true);
    UserRepository& repository = *m_repository;
    try {
        UserDetailModel detail = co_await repository.fetchUserDetail(userId);
        if (!ticket.isStale()) {
            m_userDetail = std::move(detail);
            m_errorMessage.reset();
            m_userDetailFailure.reset();
        }
    } catch (const std::exception& error) {
        if (!ticket.isSuperseded()) {
            // A failed reload keeps the same person's profile; someone else's is not shown.
            if (m_userDetail && m_userDetail->userId != userId) {
                m_userDetail.reset();
            }
            m_errorMessage = ReplyTexts::failureSentence(error);
            m_userDetailFailure = m_errorMessage;
        }
    }
    setLoading(false);
}

QCoro::Task<> UserProvider::fetchNotifications() {
    const SessionTicket ticket(m_client);
    m_notificationsLoad.begin();
    setLoading(true);
    UserRepository& repository = *m_repository;
    try {
        m_notifications = co_await repository.getNotifications();
        m_readNotificationIds = withoutRepeats(
            Preferences::instance().getStringList(kReadNotificationsKey).value_or(QStringList()));
        m_notificationsFailure.reset();
        m_notificationsLoad.succeed();
    } catch (const std::exception& error) {
        // The list already loaded stays; the shared error text is left to the other operations.
        if (!ticket.isSuperseded()) {
            m_notificationsFailure = ReplyTexts::failureSentence(error);
            m_notificationsLoad.fail(*m_notificationsFailure);
        } else {
            m_notificationsLoad.abandon();
        }
    }
    setLoading(false);
}

void UserProvider::markAsRead(const QString& notificationId) {
    if (m_readNotificationIds.contains(notificationId)) {
        return;
    }
    m_readNotificationIds.append(notificationId);
    notifyListeners();
    Preferences::instance().setStringList(kReadNotificationsKey, m_readNotificationIds);
}

QCoro::Task<> UserProvider::getUserPasswordCheck(QString userId) {
    UserRepository& repository = *m_repository;
    try {
        m_userCheckPass = co_await repository.getUserPass(userId);
    } catch (const std::exception& error) {
        throw AppException(
            ReplyTexts::failureSentenceAfter(QStringLiteral("Gagal cek password user: "), error));
    }
    notifyListeners();
}

template <typename Record>
QCoro::Task<> UserProvider::loadPolicyList(QCoro::Task<QList<Record>> (UserRepository::*request)(),
                                           QList<Record>& list, LoadState& load,
                                           const QString& failureLog) {
    load.begin();
    beginFailingOperation();
    UserRepository& repository = *m_repository;
    try {
        list = co_await (repository.*request)();
    } catch (const std::exception& error) {
        qCDebug(lcUser).noquote() << failureLog;
        load.fail(ReplyTexts::failureSentence(error));
        endFailedOperation(error);
        throw;
    }
    load.succeed();
    setLoading(false);
}

QCoro::Task<> UserProvider::getPrivacyText() {
    co_await loadPolicyList(&UserRepository::getPrivacyText, m_privacyPolicies, m_privacyLoad,
                            QStringLiteral("Gagal Get Privacy Text"));
}

QCoro::Task<> UserProvider::getTermAndConditionText() {
    co_await loadPolicyList(&UserRepository::getTermAndConditionText, m_termAndConditions,
                            m_termsLoad, QStringLiteral("Gagal Get Term and Condition Text"));
}

QCoro::Task<> UserProvider::updatePassword(QString userUuid, QString passwordConfirmation,
                                           bool resetPassword, QString newPassword,
                                           std::optional<QString> oldPassword) {
    beginFailingOperation();
    UserRepository& repository = *m_repository;
    try {
        co_await repository.updatePasswordUser(userUuid, passwordConfirmation, resetPassword,
                                               newPassword, oldPassword);
    } catch (const std::exception& error) {
        qCDebug(lcUser).noquote() << QStringLiteral("❌ Gagal Update Password ") + textFormOf(error);
        endFailedOperation(error);
        throw;
    }
    setLoading(false);
}

QCoro::Task<> UserProvider::sendBugReport(UserBugReportModel report) {
    beginFailingOperation();
    UserRepository& repository = *m_repository;
    try {
        co_await repository.sendBugReport(report);
    } catch (const std::exception& error) {
        qCDebug(lcUser).noquote() << QStringLiteral("❌ Gagal Send Report ") + textFormOf(error);
        endFailedOperation(error);
        throw;
    }
    setLoading(false);
}

} // namespace velora
