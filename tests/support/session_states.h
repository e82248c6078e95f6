#pragma once

#include "data/repositories/ip_address_lookup.h"
#include "platform/secure_store_in_memory.h"
#include "presentation/providers/auth_provider.h"
#include "support/await_task.h"
#include "support/fake_auth_repository.h"

#include <memory>

namespace velora::test {

// A demo user record as the secure store keeps it.
inline UserModel storedUser(bool verified) {
    UserModel user;
    user.userId = QStringLiteral("42");
    user.userUuid = QStringLiteral("uuid-42");
    user.email = QStringLiteral("mahasiswa@velora.id");
    user.verifiedStatus = verified;
    user.majorId = QStringLiteral("1");
    user.createdAt = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    user.updatedAt = user.createdAt;
    return user;
}

// Puts a session into the store, so that the next automatic sign-in restores it.
inline void storeSession(SecureStore& store, bool verified) {
    awaitTask(store.write(AuthProvider::kTokenKey, QStringLiteral("token-42")));
    awaitTask(store.write(AuthProvider::kUserKey,
                          QString::fromUtf8(storedUser(verified).toJson().toJson())));
}

// An AuthProvider of its own in one of the session states the state objects follow: signed
// out, or signed in (restored from the store) with a verified or an unverified account.
class SessionStates {
public:
    enum class State { SignedOut, SignedInUnverified, SignedInVerified };

    explicit SessionStates(State state) {
        if (state != State::SignedOut) {
            storeSession(m_store, state == State::SignedInVerified);
        }
        awaitTask(m_auth->tryAutoLogin());
    }

    AuthProvider& auth() { return *m_auth; }

private:
    FakeAuthRepository m_repository;
    InMemorySecureStore m_store;
    std::unique_ptr<AuthProvider> m_auth = std::make_unique<AuthProvider>(
        m_repository, ApiClient::client(), m_store,
        std::make_unique<IpAddressLookup>(QStringLiteral("http://127.0.0.1:9/ip")));
};

} // namespace velora::test
