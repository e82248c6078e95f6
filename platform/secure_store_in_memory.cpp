#include "platform/secure_store_in_memory.h"

namespace velora {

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
