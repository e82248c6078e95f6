#pragma once

#include "platform/secure_store.h"

#include <QFuture>
#include <optional>

namespace velora {

// The desktop secret service through QtKeychain (no insecure fallback). Before its first
// operation it looks on the session bus for a secret service (QtKeychain waits forever without
// a bus); when there is none, or the service says it is missing, the store turns unavailable,
// says so once in the log and keeps nothing.
class KeychainSecureStore : public SecureStore {
public:
    static constexpr const char* defaultServiceName = "com.velora.velora_apps";

    explicit KeychainSecureStore(QString serviceName = QString::fromLatin1(defaultServiceName));

    bool isAvailable() const override { return m_available; }
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    const QString& serviceName() const { return m_serviceName; }

private:
    // Settles availability once, without blocking: is a secret service owned or activatable?
    QCoro::Task<bool> ensureChecked();
    QCoro::Task<bool> checkService();
    void markUnavailable(const QString& why);

    QString m_serviceName;
    bool m_available = true;
    std::optional<QFuture<bool>> m_check;
};

} // namespace velora
