#pragma once

#include "platform/secure_store.h"

#include <QHash>

namespace velora {

// A secure store in memory, for tests. It can be switched unavailable to act like a machine
// without a secret service.
class InMemorySecureStore : public SecureStore {
public:
    bool isAvailable() const override { return m_available; }
    void setAvailable(bool available) { m_available = available; }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // What is stored, without going through a task.
    const QHash<QString, QString>& values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
    bool m_available = true;
};

} // namespace velora
