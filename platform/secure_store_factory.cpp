/*
 * Picks the store at compile time. On Windows it is a DPAPI file named secure_store.bin in
 * dataFolder; elsewhere it is a keychain store that ignores the folder.
 */
#include "platform/secure_store_factory.h"

#ifdef _WIN32
#include "platform/secure_store_dpapi.h"
#include <QDir>
#else
#include "platform/secure_store_keychain.h"
#endif

namespace velora {

std::unique_ptr<SecureStore> createPlatformSecureStore(const QString& dataFolder) {
#ifdef _WIN32
    return std::make_unique<DpapiFileSecureStore>(
        QDir(dataFolder).filePath(QStringLiteral("secure_store.bin")));
#else
    Q_UNUSED(dataFolder);
    return std::make_unique<KeychainSecureStore>();
#endif
}

} // namespace velora
