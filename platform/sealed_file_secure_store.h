#pragma once

#include "platform/secure_store.h"

#include <QHash>

namespace velora {

// Every value in one file, sealed as a whole by the subclass (on Windows with DPAPI). Writes and
// removals read, change and replace the file under a lock shared by every instance of the
// program, so two instances never drop each other's values.
class SealedFileSecureStore : public SecureStore {
public:
    explicit SealedFileSecureStore(QString filePath);

    bool isAvailable() const override { return true; }
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

protected:
    // Both fail with SecureStoreError.
    virtual QByteArray seal(const QByteArray& plain) const = 0;
    virtual QByteArray unseal(const QByteArray& sealed) const = 0;

private:
    QHash<QString, QString> load() const;
    QHash<QString, QString> loadForChange() const;
    void save(const QHash<QString, QString>& values) const;
    template <typename Change> void update(Change change);

    QString m_filePath;
};

} // namespace velora
