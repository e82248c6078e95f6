#pragma once

#ifdef _WIN32

#include "platform/secure_store.h"

#include <QHash>

namespace velora {

// Windows: every value in one file of the data folder, encrypted as a whole for the current
// user with CryptProtectData.
class DpapiFileSecureStore : public SecureStore {
public:
    explicit DpapiFileSecureStore(QString filePath);

    bool isAvailable() const override { return true; }
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QHash<QString, QString> load() const;
    QHash<QString, QString> loadForChange() const;
    void save(const QHash<QString, QString>& values) const;

    QString m_filePath;
};

} // namespace velora

#endif
