/*
 * Holds the account data the pages show, loads it through the repository and announces each change
 * through ChangeNotifier. Each operation has its own LoadJob, and the run it begins is checked
 * with isOrphaned, isSuperseded and isStale before any member is written. fetchUserDetail and
 * fetchNotifications keep failures in their job's error, while the other operations go through
 * runFailing, which also sets the shared errorMessage and rethrows. The read marks live in the
 * preferences, are written on each markAsRead and are reread on each notification load.
 */
#include "presentation/providers/user_provider.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "core/storage/preferences.h"
#include "data/repositories/reply_texts.h"

#include <QDebug>
#include <QPointer>
#include <type_traits>

namespace velora {

namespace {

// The stored marks as an ordered set: a repeated id keeps its first place.
QStringList withoutRepeats(const QStringList& ids) {
    QStringList unique;
    for (const QString& id : ids) {
        // Keeps first occurrences in order, e.g. ["a", "b", "a"] becomes ["a", "b"]; each contains
        // call scans the list built so far.
        if (!unique.contains(id)) {
            unique.append(id);
        }
    }
    return unique;
}

} // namespace

// Only the profile and notification jobs get the client, the two the header ties to the session;
// the other four get nullptr.
UserProvider::UserProvider(UserRepository& repository, const ApiClient& client, QObject* parent)
    : ChangeNotifier(parent)
    , m_repository(&repository)
    , m_userDetailLoad(*this, &client)
    , m_notificationsLoad(*this, &client)
    , m_privacy(*this, nullptr)
    , m_terms(*this, nullptr)
    , m_passwordChange(*this, nullptr)
    , m_bugReport(*this, nullptr) {}

bool UserProvider::isLoading() const {
    return m_userDetailLoad.isLoading() || m_notificationsLoad.isLoading() ||
           m_privacy.isLoading() || m_terms.isLoading() || m_passwordChange.isLoading() ||
           m_bugReport.isLoading();
}

// A linear search over the read ids, so each of the two filters below costs notifications times
// read ids.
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

QCoro::Task<> UserProvider::fetchUserDetail(QString userId) {
    LoadRun run = m_userDetailLoad.begin();
    std::optional<UserDetailModel> detail;
    std::optional<QString> failure;
    try {
        // Any std::exception from the request becomes a failure sentence instead of leaving the
        // coroutine, so this method never throws to its caller.
        QCoro::Task<UserDetailModel> request = m_repository->fetchUserDetail(userId);
        detail = co_await std::move(request);
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentence(error);
    }
    // An orphaned run returns before touching any member or the job.
    if (run.isOrphaned()) {
        co_return;
    }
    if (failure) {
        // Only a run not overtaken by a newer one may change the shown profile and the shared
        // error; the job records the failure either way.
        if (!run.isSuperseded()) {
            // A failed reload keeps the same person's profile; someone else's is not shown.
            if (m_userDetail && m_userDetail->userId != userId) {
                m_userDetail.reset();
            }
            m_errorMessage = failure;
        }
        m_userDetailLoad.fail(run, *failure);
        co_return;
    }
    bool changed = false;
    // A stale run writes nothing but still ends its job, with changed left false.
    if (!run.isStale()) {
        // True when the profile differs or an earlier error is being cleared; an identical reload
        // with no error passes false to succeed.
        changed = m_userDetail != detail || m_errorMessage.has_value();
        m_userDetail = std::move(detail);
        m_errorMessage.reset();
    }
    m_userDetailLoad.succeed(run, changed);
}

QCoro::Task<> UserProvider::fetchNotifications() {
    LoadRun run = m_notificationsLoad.begin();
    std::optional<QList<NotificationModel>> loaded;
    std::optional<QString> failure;
    try {
        QCoro::Task<QList<NotificationModel>> request = m_repository->getNotifications();
        loaded = co_await std::move(request);
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentence(error);
    }
    if (run.isOrphaned()) {
        co_return;
    }
    if (failure) {
        // The list already loaded stays; the shared error text is left to the other operations.
        m_notificationsLoad.fail(run, *failure);
        co_return;
    }
    bool changed = false;
    if (!run.isStale()) {
        // The marks are reread on every successful load, with repeats removed, and are compared
        // too, so a change in them alone counts as a change.
        QStringList readIds = withoutRepeats(
            Preferences::instance().getStringList(kReadNotificationsKey).value_or(QStringList()));
        changed = m_notifications != *loaded || m_readNotificationIds != readIds;
        m_notifications = std::move(*loaded);
        m_readNotificationIds = std::move(readIds);
    }
    m_notificationsLoad.succeed(run, changed);
}

void UserProvider::markAsRead(const QString& notificationId) {
    if (m_readNotificationIds.contains(notificationId)) {
        return;
    }
    m_readNotificationIds.append(notificationId);
    notifyListeners();
    // The full list is rewritten each time, in marking order.
    Preferences::instance().setStringList(kReadNotificationsKey, m_readNotificationIds);
}

QCoro::Task<> UserProvider::getUserPasswordCheck(QString userId) {
    // No load of its own: nothing shows while it runs, and only its answer is announced.
    QPointer<UserProvider> self(this);
    std::optional<UserCheckPassModel> check;
    try {
        QCoro::Task<UserCheckPassModel> request = m_repository->getUserPass(userId);
        check = co_await std::move(request);
    } catch (const std::exception& error) {
        // A failure leaves m_userCheckPass and the listeners untouched and reaches the caller as
        // an AppException with a prefixed sentence.
        throw AppException(
            ReplyTexts::failureSentenceAfter(QStringLiteral("Gagal cek password user: "), error));
    }
    if (!self) {
        co_return;
    }
    m_userCheckPass = std::move(check);
    notifyListeners();
}

template <typename T>
QCoro::Task<> UserProvider::runFailing(LoadJob<T>& job, std::function<QCoro::Task<T>()> request,
                                       std::function<QString(const std::exception&)> failureLog) {
    m_errorMessage.reset();
    LoadRun run = job.begin();
    // For T = void the slot is an optional<bool>, since an optional of void cannot exist; true
    // only marks that the request finished.
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr failure;
    try {
        QCoro::Task<T> task = request();
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result = true;
        } else {
            result = co_await std::move(task);
        }
    } catch (const std::exception& error) {
        qCDebug(lcUser).noquote() << failureLog(error);
        // The exception is kept so that it can be rethrown after the run has been checked.
        failure = std::current_exception();
    }
    // An orphaned run still fails to its caller, but touches no member and not the job.
    if (run.isOrphaned()) {
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return;
    }
    if (failure) {
        // Rethrowing inside a try turns the stored pointer back into a std::exception to build the
        // sentence; the bare throw then passes the original exception on.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            QString sentence = ReplyTexts::failureSentence(error);
            if (!run.isSuperseded()) {
                m_errorMessage = sentence;
            }
            job.fail(run, std::move(sentence));
            throw;
        }
    }
    if constexpr (std::is_void_v<T>) {
        // A void job stores no value; false is passed as its second argument.
        job.succeed(run, false);
    } else {
        // The loaded list becomes the job's value, which privacyPolicies and termAndConditions
        // return.
        job.succeed(run, std::move(*result));
    }
}

QCoro::Task<> UserProvider::getPrivacyText() {
    QCoro::Task<> loading = runFailing<QList<PrivacyPolicyModel>>(
        m_privacy, [this] { return m_repository->getPrivacyText(); },
        [](const std::exception&) { return QStringLiteral("Gagal Get Privacy Text"); });
    co_await std::move(loading);
}

QCoro::Task<> UserProvider::getTermAndConditionText() {
    QCoro::Task<> loading = runFailing<QList<TermAndConditionModel>>(
        m_terms, [this] { return m_repository->getTermAndConditionText(); },
        [](const std::exception&) { return QStringLiteral("Gagal Get Term and Condition Text"); });
    co_await std::move(loading);
}

QCoro::Task<> UserProvider::updatePassword(QString userUuid, QString passwordConfirmation,
                                           bool resetPassword, QString newPassword,
                                           std::optional<QString> oldPassword) {
    // The repository is taken once at the start. The lambda's by-reference captures stay valid
    // because this coroutine awaits sending before its frame ends.
    UserRepository& repository = *m_repository;
    QCoro::Task<> sending = runFailing<void>(
        m_passwordChange,
        [&] {
            return repository.updatePasswordUser(userUuid, passwordConfirmation, resetPassword,
                                                 newPassword, oldPassword);
        },
        [](const std::exception& error) {
            // Only the log line uses textFormOf; the error shown to the page comes from
            // ReplyTexts::failureSentence in runFailing.
            return QStringLiteral("❌ Gagal Update Password ") + textFormOf(error);
        });
    co_await std::move(sending);
}

QCoro::Task<> UserProvider::sendBugReport(UserBugReportModel report) {
    UserRepository& repository = *m_repository;
    QCoro::Task<> sending = runFailing<void>(
        m_bugReport,
        [&]() -> QCoro::Task<> {
            QCoro::Task<UserBugReportModel> sent = repository.sendBugReport(report);
            co_await std::move(sent);
        },
        [](const std::exception& error) {
            return QStringLiteral("❌ Gagal Send Report ") + textFormOf(error);
        });
    co_await std::move(sending);
}

} // namespace velora
