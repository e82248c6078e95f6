#pragma once

#include "platform/secure_store.h"

#include <QString>
#include <memory>

namespace velora {

// The secure store of this platform: DPAPI-encrypted file in `dataFolder` on Windows, the
// desktop secret service elsewhere.
std::unique_ptr<SecureStore> createPlatformSecureStore(const QString& dataFolder);

} // namespace velora
