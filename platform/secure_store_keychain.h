#pragma once

#include "platform/secure_store.h"

namespace velora {

// The desktop secret service through QtKeychain (no insecure fallback). When the service is
// missing the store turns unavailable, says so once in the log and keeps nothing.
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
    void markUnavailable(const QString& why);

    QString m_serviceName;
    bool m_available = true;
};

} // namespace velora
