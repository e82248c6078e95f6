/*
 * Keeps values in a hash. Held writes wait on the gate's opened signal, and releaseWrites emits it
 * once to wake them all.
 */
#include "platform/secure_store_in_memory.h"

#include <QCoroSignal>

namespace velora {

InMemorySecureStore::InMemorySecureStore()
    : m_gate(std::make_unique<SecureStoreWriteGate>()) {}

InMemorySecureStore::~InMemorySecureStore() {
    // No held write may wake up after the store is gone.
    if (m_held > 0) {
        releaseWrites(QStringLiteral("The secure store was closed"));
    }
}

void InMemorySecureStore::releaseWrites(std::optional<QString> failure) {
    m_holding = false;
    m_releaseFailure = std::move(failure);
    Q_EMIT m_gate->opened();
}

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key) {
    if (!m_available) {
        co_return std::nullopt;
    }
    const auto found = m_values.constFind(key);
    if (found == m_values.cend()) {
        co_return std::nullopt;
    }
    co_return *found;
}

QCoro::Task<> InMemorySecureStore::write(QString key, QString value) {
    if (m_holding) {
        ++m_held;
        co_await qCoro(m_gate.get(), &SecureStoreWriteGate::opened);
        --m_held;
        // Two held writes raise m_held to 2; releasing with a failure makes both throw and brings
        // it back to 0. Availability is checked only after waking.
        if (m_releaseFailure) {
            throw SecureStoreError(m_releaseFailure->toStdString());
        }
    }
    if (!m_available) {
        throw SecureStoreError("The secure store is not available");
    }
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<> InMemorySecureStore::remove(QString key) {
    if (m_available) {
        m_values.remove(key);
    }
    co_return;
}

} // namespace velora
