#pragma once

#ifdef _WIN32

#include "platform/sealed_file_secure_store.h"

namespace velora {

// Windows: every value in one file of the data folder, encrypted as a whole for the current
// user with CryptProtectData.
class DpapiFileSecureStore : public SealedFileSecureStore {
public:
    using SealedFileSecureStore::SealedFileSecureStore;

protected:
    QByteArray seal(const QByteArray& plain) const override;
    QByteArray unseal(const QByteArray& sealed) const override;
};

} // namespace velora

#endif
