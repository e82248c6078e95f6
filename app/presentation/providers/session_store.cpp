#include "presentation/providers/session_store.h"

#include "core/async/await_within.h"
#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "core/network/api_client.h"
#include "core/storage/preferences.h"
#include "presentation/providers/user_provider.h"

#include <QJsonDocument>
#include <QPointer>

namespace velora {

SessionStore::SessionStore(ApiClient& client, SecureStore& secureStore,
                           std::function<void()> notify)
    : m_client(client)
    , m_secureStore(secureStore)
    , m_notify(std::move(notify)) {}

void SessionStore::updateUserStates() {
    if (!m_user) {
        m_isVerified = true;
        m_needsMajorSelection = false;
    } else {
        m_isVerified = m_user->verifiedStatus;
        m_needsMajorSelection = !m_user->hasMajor();
    }
    m_notify();
}

QCoro::Task<void> SessionStore::restore() {
    m_restore.begin();
    m_notify();
    QPointer<SessionStore> self(this);

    std::optional<QString> token;
    try {
        token = co_await m_secureStore.read(kTokenKey);
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote()
            << "Secure store unreadable; starting signed out:" << error.what();
    }
    if (!self) {
        co_return;
    }
    if (token && !token->isEmpty()) {
        m_client.setToken(*token);
        std::optional<UserModel> stored = co_await loadUserData();
        if (!self) {
            co_return;
        }
        if (stored) {
            m_user = std::move(stored);
            m_isAuthenticated = true;
            m_restore.succeed();
            m_notify();
            co_return;
        }
        qCWarning(lcAuth).noquote()
            << "User data not found in storage despite token existence. Token might be "
               "stale or data corrupted.";
        co_await clearStored();
        if (!self) {
            co_return;
        }
    }
    m_user.reset();
    m_isAuthenticated = false;
    m_restore.succeed();
    m_notify();
}

QCoro::Task<std::optional<UserModel>> SessionStore::loadUserData() {
    std::optional<QString> text;
    try {
        text = co_await m_secureStore.read(kUserKey);
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote() << "Stored user unreadable:" << error.what();
        co_return std::nullopt;
    }
    if (!text) {
        co_return std::nullopt;
    }
    try {
        co_return UserModel::fromJsonText(text->toUtf8());
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote()
            << "Stored user record is broken and is removed:" << textFormOf(error);
    }
    try {
        co_await m_secureStore.remove(kUserKey);
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote() << "Could not remove the broken user record:" << error.what();
    }
    co_return std::nullopt;
}

QCoro::Task<void> SessionStore::storeSecurely(QString key, QString value, QString what) {
    // A keyring may hold a write for as long as it waits on a password prompt. Sign-in does not
    // wait for that: the session goes on for the run, and the write lands when it can, unless
    // the session it belongs to has been cleared by then.
    const int clearsBefore = key == kTokenKey ? m_tokenClears : m_sessionClears;
    QPointer<SessionStore> self(this);
    SecureStore* store = &m_secureStore;
    LateEnd whenLate = [self, store, key, what,
                        clearsBefore](const std::optional<QString>& failure) {
        if (failure) {
            qCWarning(lcAuth).noquote()
                << "The" << what << "could not be stored on this machine:" << *failure;
            return;
        }
        const bool cleared = !self || (key == kTokenKey ? self->m_tokenClears
                                                        : self->m_sessionClears) != clearsBefore;
        if (cleared) {
            // Signed out while the write was pending: what it stored is no longer wanted.
            fireAndForget(store->remove(key));
            return;
        }
        qCInfo(lcAuth).noquote() << "The" << what << "is now stored on this machine.";
    };
    QString failure;
    const WithinOutcome outcome = co_await awaitWithin(m_secureStore.write(key, value),
                                                       m_secureWriteWait, whenLate, &failure);
    if (outcome == WithinOutcome::Failed) {
        qCWarning(lcAuth).noquote()
            << "The" << what
            << "cannot be remembered on this machine (no secure store):" << failure;
    } else if (outcome == WithinOutcome::StillRunning) {
        qCWarning(lcAuth).noquote()
            << "The secure store has not answered after" << m_secureWriteWait.count() << "ms; the"
            << what << "holds for this run and is stored when the store answers.";
    }
}

QCoro::Task<void> SessionStore::saveAndSetToken(QString token) {
    // The client outlives this object, which may be gone once the store has answered.
    ApiClient& client = m_client;
    co_await storeSecurely(kTokenKey, token, QStringLiteral("session"));
    client.setToken(token);
}

QCoro::Task<void> SessionStore::saveUserData(UserModel user) {
    const QByteArray json = user.toJson().toJson();
    co_await storeSecurely(kUserKey, QString::fromUtf8(json), QStringLiteral("user record"));
}

QCoro::Task<void> SessionStore::signIn(UserModel user) {
    const QString token = user.token.value_or(QString());
    m_user = user;
    m_isAuthenticated = true;
    co_await saveAndSetToken(token);
    co_await saveUserData(std::move(user));
    updateUserStates();
}

void SessionStore::holdRegistered(UserModel user) {
    m_user = std::move(user);
    m_isVerified = false;
    m_needsMajorSelection = false;
    m_notify();
}

QCoro::Task<void> SessionStore::confirmPhoneNumber(QString phoneNumber) {
    if (!m_user) {
        co_return;
    }
    m_user->verifiedStatus = true;
    m_user->phoneNumber = std::move(phoneNumber);
    co_await saveUserData(*m_user);
    updateUserStates();
}

QCoro::Task<void> SessionStore::replaceUser(UserModel updated) {
    // The update reply carries no token; the stored record keeps the session's.
    if (m_user && !updated.token) {
        updated.token = m_user->token;
    }
    m_user = updated;
    m_needsMajorSelection = !updated.hasMajor();
    qCInfo(lcAuth).noquote() << QStringLiteral(
                                    "[AuthProvider] User model diperbarui. majorId baru: ") +
                                    updated.majorId.value_or(QString());
    // Stored too, so a restart does not ask for the major again.
    if (m_isAuthenticated) {
        co_await saveUserData(std::move(updated));
    }
    m_notify();
}

void SessionStore::forgetUser() {
    m_user.reset();
    m_isVerified = true;
    m_needsMajorSelection = false;
}

void SessionStore::endLocally() {
    forgetUser();
    m_isAuthenticated = false;
}

QCoro::Task<void> SessionStore::clearStored() {
    // Runs on unwaited for: the client outlives this object, which may be gone by the end.
    ApiClient& client = m_client;
    ++m_sessionClears;
    ++m_tokenClears;
    try {
        co_await m_secureStore.remove(kTokenKey);
        co_await m_secureStore.remove(kUserKey);
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote() << "Could not clear the stored session:" << error.what();
    }
    Preferences::instance().remove(UserProvider::kReadNotificationsKey);
    client.clearToken();
}

QCoro::Task<void> SessionStore::clearStoredToken() {
    // No request goes out under the rejected token any more, and its other rejections only fail.
    m_client.clearToken();
    ++m_tokenClears;
    try {
        co_await m_secureStore.remove(kTokenKey);
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote() << "Could not remove the stored token:" << error.what();
    }
    Preferences::instance().remove(UserProvider::kReadNotificationsKey);
}

bool SessionStore::isCurrentSession(std::optional<quint64> session) const {
    return session && session == m_client.requestSession() &&
           (m_isAuthenticated || m_user.has_value());
}

} // namespace velora
