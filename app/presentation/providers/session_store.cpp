/*
 * Holds the signed-in user, its flags and the copy of token and record kept in the secure store.
 * restore reads the token, then the record. signIn writes the token, then the record, through
 * storeSecurely, which waits only a bounded time. The clear counters let a write that finishes
 * late tell that its session was cleared meanwhile. Coroutines copy the client and store
 * references before they wait and check isOrphaned after each wait, because this object may be
 * gone by then.
 */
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

SessionStore::SessionStore(ApiClient& client, SecureStore& secureStore)
    : m_client(client)
    , m_secureStore(secureStore)
    , m_restore(*this, nullptr)
    , m_storing(*this, nullptr) {}

void SessionStore::updateUserStates() {
    // With no user, the flags take their signed-out values, so no verification or major prompt
    // shows.
    if (!m_user) {
        m_isVerified = true;
        m_needsMajorSelection = false;
    } else {
        m_isVerified = m_user->verifiedStatus;
        m_needsMajorSelection = !m_user->hasMajor();
    }
    notifyListeners();
}

QCoro::Task<void> SessionStore::restore() {
    // isRestoring stays true until this run succeeds.
    LoadRun run = m_restore.begin();
    std::optional<QString> token;
    // An unreadable store is handled like a missing token, so restore never fails.
    try {
        QCoro::Task<std::optional<QString>> reading = m_secureStore.read(kTokenKey);
        token = co_await std::move(reading);
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote()
            << "Secure store unreadable; starting signed out:" << error.what();
    }
    // The owner went during the wait, so no member is touched.
    if (run.isOrphaned()) {
        co_return;
    }
    // An empty token is handled like no token.
    if (token && !token->isEmpty()) {
        m_client.setToken(*token);
        QCoro::Task<std::optional<UserModel>> loading = loadUserData();
        std::optional<UserModel> stored = co_await std::move(loading);
        if (run.isOrphaned()) {
            co_return;
        }
        if (stored) {
            m_user = std::move(stored);
            m_isAuthenticated = true;
            m_restore.succeed(run);
            co_return;
        }
        qCWarning(lcAuth).noquote()
            << "User data not found in storage despite token existence. Token might be "
               "stale or data corrupted.";
        // A token without a usable record is cleared along with the client's token, and restore
        // then falls through to the signed-out state.
        QCoro::Task<void> clearing = clearStored();
        co_await std::move(clearing);
        if (run.isOrphaned()) {
            co_return;
        }
    }
    // Reached with no token, with an empty token, or after a stale token was cleared.
    m_user.reset();
    m_isAuthenticated = false;
    m_restore.succeed(run);
}

// Returns nullopt when the record cannot be read, is absent, or does not parse; only a record that
// does not parse is removed.
QCoro::Task<std::optional<UserModel>> SessionStore::loadUserData() {
    // Only the store is used after a wait: it outlives this object.
    SecureStore& store = m_secureStore;
    std::optional<QString> text;
    try {
        QCoro::Task<std::optional<QString>> reading = store.read(kUserKey);
        text = co_await std::move(reading);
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
        QCoro::Task<> removing = store.remove(kUserKey);
        co_await std::move(removing);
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
    // The late callback uses the QPointer to learn whether this object still exists when the write
    // ends.
    QPointer<SessionStore> self(this);
    SecureStore* store = &m_secureStore;
    LateEnd whenLate = [self, store, key, what,
                        clearsBefore](const std::optional<QString>& failure) {
        if (failure) {
            qCWarning(lcAuth).noquote()
                << "The" << what << "could not be stored on this machine:" << *failure;
            return;
        }
        // Example: a token write starts with m_tokenClears at 0, and clearStoredToken raises it to
        // 1. The late success sees 1 != 0 and removes the key. A record write compares
        // m_sessionClears, which only clearStored raises.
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
    // The wait is copied before the await, so a later setSecureWriteWait does not change this
    // write's wait.
    const std::chrono::milliseconds limit = m_secureWriteWait;
    QCoro::Task<> writing = m_secureStore.write(key, value);
    QCoro::Task<WithinOutcome> within =
        awaitWithin(std::move(writing), limit, std::move(whenLate), &failure);
    const WithinOutcome outcome = co_await std::move(within);
    // Any other outcome means the write finished within the limit, and nothing is logged.
    if (outcome == WithinOutcome::Failed) {
        qCWarning(lcAuth).noquote()
            << "The" << what
            << "cannot be remembered on this machine (no secure store):" << failure;
    } else if (outcome == WithinOutcome::StillRunning) {
        qCWarning(lcAuth).noquote()
            << "The secure store has not answered after" << limit.count() << "ms; the" << what
            << "holds for this run and is stored when the store answers.";
    }
}

QCoro::Task<void> SessionStore::saveAndSetToken(QString token) {
    // The client outlives this object, which may be gone once the store has answered.
    ApiClient& client = m_client;
    QCoro::Task<void> stored = storeSecurely(kTokenKey, token, QStringLiteral("session"));
    co_await std::move(stored);
    // The client takes the token once the write has ended or its wait ran out, even if this object
    // is gone by then.
    client.setToken(token);
}

QCoro::Task<void> SessionStore::saveUserData(UserModel user) {
    const QByteArray json = user.toJson().toJson();
    QCoro::Task<void> stored =
        storeSecurely(kUserKey, QString::fromUtf8(json), QStringLiteral("user record"));
    co_await std::move(stored);
}

QCoro::Task<void> SessionStore::signIn(UserModel user) {
    // Shown only once stored: whatever is announced meanwhile must not show the new account
    // with the flags of none (verified, no major wanted).
    LoadRun run = m_storing.begin();
    // A missing token is stored as an empty string; signInWith has already rejected a missing or
    // empty token.
    const QString token = user.token.value_or(QString());
    QCoro::Task<void> tokenStored = saveAndSetToken(token);
    co_await std::move(tokenStored);
    if (run.isOrphaned()) {
        co_return;
    }
    QCoro::Task<void> userStored = saveUserData(user);
    co_await std::move(userStored);
    if (run.isOrphaned()) {
        co_return;
    }
    m_storing.succeed(run, false);
    // The user and flags change only after both writes, and updateUserStates then notifies once.
    m_user = std::move(user);
    m_isAuthenticated = true;
    updateUserStates();
}

void SessionStore::holdRegistered(UserModel user) {
    // The registered user is not signed in: m_isAuthenticated is left as it is.
    m_user = std::move(user);
    m_isVerified = false;
    m_needsMajorSelection = false;
    notifyListeners();
}

QCoro::Task<void> SessionStore::confirmPhoneNumber(QString phoneNumber) {
    // With no record there is nothing to confirm, so no run starts.
    if (!m_user) {
        co_return;
    }
    LoadRun run = m_storing.begin();
    UserModel confirmed = *m_user;
    confirmed.verifiedStatus = true;
    confirmed.phoneNumber = std::move(phoneNumber);
    QCoro::Task<void> stored = saveUserData(confirmed);
    co_await std::move(stored);
    if (run.isOrphaned()) {
        co_return;
    }
    m_storing.succeed(run, false);
    // The record may have been forgotten during the write; in that case it is not brought back.
    if (m_user) {
        m_user = std::move(confirmed);
    }
    updateUserStates();
}

QCoro::Task<void> SessionStore::replaceUser(UserModel updated) {
    LoadRun run = m_storing.begin();
    // The update reply carries no token; the stored record keeps the session's.
    if (m_user && !updated.token) {
        updated.token = m_user->token;
    }
    // Unlike signIn, the record shown is replaced before it is stored.
    m_user = updated;
    m_needsMajorSelection = !updated.hasMajor();
    qCInfo(lcAuth).noquote() << QStringLiteral(
                                    "[AuthProvider] User model diperbarui. majorId baru: ") +
                                    updated.majorId.value_or(QString());
    // Stored too, so a restart does not ask for the major again.
    if (m_isAuthenticated) {
        QCoro::Task<void> stored = saveUserData(std::move(updated));
        co_await std::move(stored);
        if (run.isOrphaned()) {
            co_return;
        }
    }
    m_storing.succeed(run, false);
    notifyListeners();
}

void SessionStore::forgetUser() {
    // The same flag values that updateUserStates gives when there is no user.
    m_user.reset();
    m_isVerified = true;
    m_needsMajorSelection = false;
}

void SessionStore::endLocally() {
    forgetUser();
    m_isAuthenticated = false;
}

QCoro::Task<void> SessionStore::clearStored() {
    // Runs on unwaited for: the client and the store outlive this object, which may be gone by
    // the end.
    ApiClient& client = m_client;
    SecureStore& store = m_secureStore;
    // Both counters rise before the first wait, so a write that lands during the removals is
    // already seen as stale. A failed token removal also skips the record removal, because both
    // share one try block.
    ++m_sessionClears;
    ++m_tokenClears;
    try {
        QCoro::Task<> tokenRemoved = store.remove(kTokenKey);
        co_await std::move(tokenRemoved);
        QCoro::Task<> userRemoved = store.remove(kUserKey);
        co_await std::move(userRemoved);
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
    SecureStore& store = m_secureStore;
    try {
        QCoro::Task<> removing = store.remove(kTokenKey);
        co_await std::move(removing);
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote() << "Could not remove the stored token:" << error.what();
    }
    Preferences::instance().remove(UserProvider::kReadNotificationsKey);
}

bool SessionStore::isCurrentSession(std::optional<quint64> session) const {
    // Example: nullopt, or a session the client has since replaced, gives false. So does a
    // matching session once the user was forgotten and m_isAuthenticated was cleared.
    return session && session == m_client.requestSession() &&
           (m_isAuthenticated || m_user.has_value());
}

} // namespace velora
