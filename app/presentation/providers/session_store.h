#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/user_model.h"
#include "platform/secure_store.h"
#include "presentation/providers/load_job.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

namespace velora {

class ApiClient;

// Who is signed in: the user record, whether a session token is held, what the account still
// needs (verification, a major), and the copy of token and record in the secure store that a
// restart signs in with. Its changes are announced through changed().
class SessionStore : public ChangeNotifier {
    Q_OBJECT
public:
    static inline const QString kTokenKey = QStringLiteral("auth_token");
    static inline const QString kUserKey = QStringLiteral("user_data");
    // How long a sign-in waits for a secure-store write before it goes on without it.
    static constexpr std::chrono::milliseconds kSecureWriteWait{3000};

    SessionStore(ApiClient& client, SecureStore& secureStore);

    const std::optional<UserModel>& user() const { return m_user; }
    bool isAuthenticated() const { return m_isAuthenticated; }
    bool isVerified() const { return m_isVerified; }
    bool needsMajorSelection() const { return m_needsMajorSelection; }
    // Until the automatic sign-in at start has ended nobody knows who is signed in, so the
    // session counts as loading from its creation on.
    bool isRestoring() const { return m_restore.isLoading() || !m_restore.state().hasSucceeded(); }
    void setSecureWriteWait(std::chrono::milliseconds wait) { m_secureWriteWait = wait; }

    // The automatic sign-in from the stored token and record; sends nothing, never fails.
    QCoro::Task<void> restore();
    // A sign-in the service answered with `user` (and its token): stored, then shown.
    QCoro::Task<void> signIn(UserModel user);
    // A sign-up awaiting its code: the new record, unverified, not signed in, not stored.
    void holdRegistered(UserModel user);
    // The signed-in account's number was verified by its code; the stored record follows.
    QCoro::Task<void> confirmPhoneNumber(QString phoneNumber);
    // The record the service gave back after an update; stored while signed in.
    QCoro::Task<void> replaceUser(UserModel updated);
    // Verification and major from the current record, then notifies.
    void updateUserStates();
    // Nobody shown as signed in; the token and the stored copy stay. Does not notify.
    void forgetUser();
    // Signed out on this machine: the record forgotten and no token held. Does not notify.
    void endLocally();
    // Removes token and record from the store, the read marks and the client's token.
    QCoro::Task<void> clearStored();
    // After a rejected session: the client's token, the stored token and the read marks go;
    // the record stays (without a token it is never read).
    QCoro::Task<void> clearStoredToken();

    // Whether `session` (the client's, when a request went out) is still the one signed in.
    bool isCurrentSession(std::optional<quint64> session) const;

private:
    QCoro::Task<std::optional<UserModel>> loadUserData();
    QCoro::Task<void> storeSecurely(QString key, QString value, QString what);
    QCoro::Task<void> saveAndSetToken(QString token);
    QCoro::Task<void> saveUserData(UserModel user);

    ApiClient& m_client;
    SecureStore& m_secureStore;
    LoadJob<void> m_restore;
    // The writes of the signed-in record to the secure store (sign-in, a verified number, an
    // update): an owner gone meanwhile is not touched.
    LoadJob<void> m_storing;
    std::optional<UserModel> m_user;
    bool m_isAuthenticated = false;
    bool m_isVerified = true;
    bool m_needsMajorSelection = false;
    std::chrono::milliseconds m_secureWriteWait = kSecureWriteWait;
    // Counted up whenever the stored session (or only its token) is cleared, so a write that
    // lands later can tell it is stale.
    int m_sessionClears = 0;
    int m_tokenClears = 0;
};

} // namespace velora
