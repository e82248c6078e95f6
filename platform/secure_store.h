#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

namespace velora {

// A failed operation of the secure store; what() says why.
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Small secret values (the session token, the stored user) kept encrypted by the platform.
// A store that cannot reach its backend keeps nothing: reads give none, removals do nothing,
// writes fail with SecureStoreError. It never falls back to keeping secrets in the clear.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // False once the backend is known to be missing (nothing is remembered then).
    virtual bool isAvailable() const = 0;

    // The value under the key; none when there is none. Fails with SecureStoreError when the
    // backend refuses the read.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Fails with SecureStoreError when the value could not be stored.
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing a key that is not there succeeds. Fails with SecureStoreError when the backend
    // refuses.
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace velora
