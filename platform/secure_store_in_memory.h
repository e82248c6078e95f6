#pragma once

#include "platform/secure_store.h"

#include <QHash>
#include <QObject>
#include <memory>

namespace velora {

// Opens the writes that an in-memory store holds back.
class SecureStoreWriteGate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// A secure store in memory, for tests. It can be switched unavailable to act like a machine
// without a secret service, or made slow: held writes wait until released, as a keyring's do
// while it asks for a password.
class InMemorySecureStore : public SecureStore {
public:
    InMemorySecureStore();
    ~InMemorySecureStore() override;

    bool isAvailable() const override { return m_available; }
    void setAvailable(bool available) { m_available = available; }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // Writes from now on wait for `releaseWrites`.
    void holdWrites() { m_holding = true; }
    // Lets every held write go on: each stores its value, or fails with `failure` when one is
    // given. Later writes are not held.
    void releaseWrites(std::optional<QString> failure = std::nullopt);
    int heldWrites() const { return m_held; }

    // What is stored, without going through a task.
    const QHash<QString, QString>& values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
    bool m_available = true;
    bool m_holding = false;
    int m_held = 0;
    std::optional<QString> m_releaseFailure;
    std::unique_ptr<SecureStoreWriteGate> m_gate;
};

} // namespace velora
